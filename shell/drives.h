// The machine's drives as the internal commands name them.
#pragma once

#include <string>

namespace shell {

// True when `drive` (0 = A) is mounted on this machine.
bool drive_mounted(int drive);

// The drive's letter, a colon and its current directory: "C:\MOXIL", as the
// prompt and CD show it.
std::string current_directory_text(int drive);

}  // namespace shell
