/*
 * Lays out the folders that stand for the drives and describes them as a machine. The constructor
 * fills A: and C:, d() adds D: on demand, and machine() mounts what exists and keeps the mounts
 * for later calls.
 */
#include "harness/install_disks.h"

#include <stdexcept>
#include <utility>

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

dos::Machine InstallDisks::machine(int64_t free_bytes, const std::string& readonly) const {
    dos::Machine m;
    // Drives are numbered from A: as 0, so C: is 2 and D: is 3.
    const std::pair<int, const std::filesystem::path*> drives[] = {{0, &a_}, {2, &c_}, {3, &d_}};
    for (const auto& [drive, dir] : drives) {
        // D: is left out until d() has been called; a later machine() call then picks it up.
        if (dir->empty()) continue;
        if (!mounted_[drive].mounted && !dos::mount_drive(&mounted_[drive], dir->string()))
            throw std::runtime_error("cannot mount " + dir->string());
        // Free space and the read-only mark go on the copy, so each call can choose its own
        // without touching the kept mount.
        m.drives[drive] = mounted_[drive];
        m.drives[drive].fixed_free = free_bytes;
        m.drives[drive].readonly = readonly.find(static_cast<char>('A' + drive)) != std::string::npos;
    }
    m.current = 0;
    m.year = 2026;
    m.month = 12;
    m.day = 22;
    return m;
}

}  // namespace harness
