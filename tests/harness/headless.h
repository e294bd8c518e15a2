// Runs a program of this system headless, with keys from a script, and gives
// back every screen it showed while it waited for a key, and the last one.
//
// The program runs with DOSCON_KEYS naming a key script and DOSCON_SNAP a
// file into which the console layer writes the screen at every wait; see
// tests/README.md for both formats.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/snapshot_read.h"

namespace harness {

// A screen as the snapshot records give it back (console/snapshot_read.h).
using Screen = con::SnapshotScreen;

struct Options {
    std::vector<std::string> args;
    // One element per wait for a key: the keys that arrive at that wait.
    // "<Esc>", "<Enter>", "<PgDn>", "<C-c>" ... name keys; "<lt>" is "<";
    // every other character stands for itself.
    std::vector<std::string> keys;
    std::vector<std::pair<std::string, std::string>> env;  // added or replaced
    std::string cwd;            // empty: the current one
    std::string stdin_file;     // empty: standard input is /dev/null
    std::string stdout_file;    // empty: standard output is the console
    std::string date;           // "YYYY-MM-DD": pins today's date
};

struct Result {
    int exit_code = -1;          // 128 + n when signal n ended it
    std::vector<Screen> waits;   // the screen at each wait for a key, in order
    Screen final;                // the screen when the program ended
    std::string err;             // what it wrote to standard error
};

Result run(const std::string& program, const Options& options);

// Path of a built program of this system ("duewatch", "plnsetup", "doscmd").
std::string program_path(const std::string& name);

}  // namespace harness
