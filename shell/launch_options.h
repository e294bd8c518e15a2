// The launcher's command line:
//   doscmd [--mount X=DIR]... [--readonly X] [--free X=BYTES]
//          [--path 'C:\DOS;C:\UTIL'] [--date YYYY-MM-DD] [/C command line]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell {

struct LaunchOptions {
    std::vector<std::pair<int, std::string>> mounts;  // drive (0 = A), absolute host directory
    std::vector<int> readonly;
    std::vector<std::pair<int, int64_t>> free;        // drive, bytes
    std::optional<std::string> path;
    std::optional<int> year, month, day;
    bool help = false;
    bool version = false;
    bool has_command = false;  // /C was given
    std::string command;       // the words after /C joined with single blanks
};

struct ParsedLaunch {
    std::optional<LaunchOptions> options;
    std::string error;  // one line naming the problem when options is empty
};

// Checks every option, and that each mounted directory exists.
ParsedLaunch parse_launch_options(const std::vector<std::string>& args);

// What doscmd --help shows: the options and the internal commands.
std::string usage_text();

}  // namespace shell
