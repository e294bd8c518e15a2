// The disks of the fault cases, in a temporary folder that goes away with
// the fixture: drive A: a copy of the built diskette image, drive C: a hard
// disk with C:\DOS and a C:\AUTOEXEC.BAT whose PATH line names it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "harness/diskette.h"
#include "harness/install_disks.h"

namespace faults {

namespace fs = std::filesystem;

// D: is mounted once made.
class Disks : public harness::InstallDisks {
public:
    Disks() : InstallDisks("faults-") {}

    // doscmd's options that mount the drives (A: current, write-protected,
    // C: with a fixed free space) and pin the date, then `rest`.
    std::vector<std::string> doscmd_args(const std::vector<std::string>& rest) const;

    // The environment for a program started straight on these drives, as
    // doscmd would start it: the machine (A: current, `readonly` drives
    // write-protected, the DOS PATH of C:\AUTOEXEC.BAT, the date pinned) and
    // COMSPEC.
    std::vector<std::pair<std::string, std::string>> env(const std::string& readonly = "A",
                                                         const std::string& comspec = "") const;
};

// Every file below `dir`, hidden host names included, by relative path.
std::map<std::string, std::string> files_below(const fs::path& dir);

using harness::diskette_file;

}  // namespace faults
