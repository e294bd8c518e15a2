// The disks of the fault cases, in a temporary folder that goes away with
// the fixture: drive A: a copy of the built diskette image, drive C: a hard
// disk with C:\DOS and a C:\AUTOEXEC.BAT whose PATH line names it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace faults {

namespace fs = std::filesystem;

class Disks {
public:
    Disks();
    ~Disks();
    Disks(const Disks&) = delete;
    Disks& operator=(const Disks&) = delete;

    const fs::path& a() const { return a_; }
    const fs::path& c() const { return c_; }
    // Another folder, mounted as drive D: once asked for.
    const fs::path& d();

    // doscmd's options that mount the drives (A: current, write-protected,
    // C: with a fixed free space) and pin the date, then `rest`.
    std::vector<std::string> doscmd_args(const std::vector<std::string>& rest) const;

    // The environment for a program started straight on these drives, as
    // doscmd would start it: the machine (A: current, `readonly` drives
    // write-protected, the DOS PATH of C:\AUTOEXEC.BAT, the date pinned) and
    // COMSPEC.
    std::vector<std::pair<std::string, std::string>> env(const std::string& readonly = "A",
                                                         const std::string& comspec = "") const;

private:
    fs::path root_, a_, c_, d_;
};

// Every file below `dir`, hidden host names included, by relative path.
std::map<std::string, std::string> files_below(const fs::path& dir);

// The diskette's file `name` from the built image.
std::string diskette_file(const std::string& name);

}  // namespace faults
