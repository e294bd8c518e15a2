// Running doscmd headless on a machine of host folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "harness/headless.h"

namespace harness {

struct Mount {
    char drive;                  // 'A' to 'Z'
    std::filesystem::path dir;   // the host folder that is the drive
};

// "--mount X=DIR" for each drive, in the order given.
std::vector<std::string> mount_options(const std::vector<Mount>& mounts);

// Runs doscmd with `options`; a non-empty `command` follows options.args as
// "/C command".
Result run_doscmd(Options options, const std::string& command = "");

}  // namespace harness
