// The installation state that the installer run holds from start to end and
// hands to its stages.
#pragma once

#include <string>

namespace installer {

struct Window { int left = 1, top = 1, right = 80, bottom = 25; };

struct State {
    int source_drive = 0;        // 0 = A: the diskette's drive, current at start
    int dest_drive = 0;          // from the first argument
    char dest_letter = 'A';      // the upper-cased first character of it
    Window at_start;             // the console window found at start
    Window working;              // at_start with top + 4 and bottom - 1
    bool no_autoexec = false;    // C:\AUTOEXEC.BAT was not found
    std::string batch_dir;       // at most 60 characters, ends in "\"
    std::string install_dir;     // at most 40 characters, "\MOXIL" at first
    std::string dest_path;       // "%c:%s" of dest_letter and install_dir
};

}  // namespace installer
