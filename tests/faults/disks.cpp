#include "disks.h"

#include <stdlib.h>

#include <stdexcept>

#include "console/machine.h"
#include "harness/files.h"
#include "harness/headless.h"

namespace faults {
namespace {

const fs::path kImage = fs::path(BUILD_DIR) / "diskette";

bool is_diskette_file(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return entry.is_regular_file() && name.find('.') != std::string::npos &&
           name != "cmake_install.cmake" && name != "CTestTestfile.cmake";
}

}  // namespace

Disks::Disks() {
    std::string templ = (fs::temp_directory_path() / "faults-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = fs::canonical(templ);
    a_ = root_ / "a";
    c_ = root_ / "c";
    fs::create_directories(a_);
    fs::create_directories(c_ / "DOS");
    for (const auto& entry : fs::directory_iterator(kImage))
        if (is_diskette_file(entry)) fs::copy_file(entry.path(), a_ / entry.path().filename());
    harness::write_file(c_ / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
}

Disks::~Disks() {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

const fs::path& Disks::d() {
    if (d_.empty()) {
        d_ = root_ / "d";
        fs::create_directories(d_);
    }
    return d_;
}

std::vector<std::string> Disks::doscmd_args(const std::vector<std::string>& rest) const {
    std::vector<std::string> args = {"--mount", "A=" + a_.string(), "--readonly", "A",
                                     "--mount", "C=" + c_.string(), "--free", "C=100000000"};
    if (!d_.empty()) args.insert(args.end(), {"--mount", "D=" + d_.string()});
    args.insert(args.end(), {"--date", "2026-12-22"});
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

std::vector<std::pair<std::string, std::string>> Disks::env(const std::string& readonly,
                                                            const std::string& comspec) const {
    dos::Machine m;
    const std::pair<int, const fs::path*> drives[] = {{0, &a_}, {2, &c_}, {3, &d_}};
    for (const auto& [drive, dir] : drives) {
        if (dir->empty()) continue;
        m.drives[drive].mounted = true;
        m.drives[drive].root = dir->string();
        m.drives[drive].fixed_free = 100000000;
        m.drives[drive].readonly = readonly.find(static_cast<char>('A' + drive)) != std::string::npos;
    }
    m.current = 0;
    m.dos_path = "C:\\DOS";  // as doscmd takes it from C:\AUTOEXEC.BAT
    m.year = 2026;
    m.month = 12;
    m.day = 22;
    return {{"DOSCON_MACHINE", dos::encode_machine(m)},
            {"COMSPEC", comspec.empty() ? harness::program_path("doscmd") : comspec}};
}

std::map<std::string, std::string> files_below(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = harness::read_file(entry.path());
    return files;
}

std::string diskette_file(const std::string& name) { return harness::read_file(kImage / name); }

}  // namespace faults
