// Starting a program for a measurement: its arguments, environment, working
// directory and standard files, and what it cost (wall clock from the fork to
// its end, CPU time and peak memory from wait4).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

struct ChildSpec {
    std::vector<std::string> argv;                          // argv[0] is the program
    std::vector<std::pair<std::string, std::string>> env;  // added or replaced
    std::string cwd;                                        // empty: the current one
    std::string in = "/dev/null", out = "/dev/null", err = "/dev/null";
    // When set, the time of the first close of this file after a write
    // (the console's first snapshot) is reported as mark_ms.
    std::string mark_file;
};

struct ChildCost {
    double wall_ms = 0;   // fork to end
    double mark_ms = -1;  // fork to the first write of mark_file; -1: none seen
    double cpu_ms = 0;    // user + system
    long max_rss_kb = 0;  // peak resident set
    int status = -1;      // exit code, 128 + n after signal n
};

// The environment a measured program starts with: this process's, without
// the console's own variables, so every run is a fresh process tree, and
// with DOSCON_CON=/dev/null, so that standard output on /dev/null is the
// screen.
std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::string>>& extra);

// Runs the program to its end. Throws std::runtime_error when it cannot start.
ChildCost run_child(const ChildSpec& spec);

// Path of a program built beside this benchmark ("duewatch", "doscmd").
std::string built_program(const std::string& name);

// The program of that name on PATH, or an empty text when there is none.
std::string find_on_path(const std::string& name);

}  // namespace bench
