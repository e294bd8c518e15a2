#include "harness/install_disks.h"

#include "harness/diskette.h"
#include "harness/files.h"

namespace harness {

InstallDisks::InstallDisks(const std::string& prefix) : tree_(prefix) {
    a_ = tree_.dir("a");
    c_ = tree_.dir("c");
    tree_.dir("c/DOS");
    copy_diskette(a_);
    write_file(c_ / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
}

const std::filesystem::path& InstallDisks::d() {
    if (d_.empty()) d_ = tree_.dir("d");
    return d_;
}

}  // namespace harness
