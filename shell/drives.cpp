/*
 * Reads the machine's drive table, checking the index first; a number outside the table counts as
 * unmounted and shows no directory.
 */
#include "shell/drives.h"

#include "console/dos/machine.h"

namespace shell {

bool drive_mounted(int drive) {
    return drive >= 0 && drive < dos::kDrives && dos::machine().drives[drive].mounted;
}

std::string current_directory_text(int drive) {
    std::string text{static_cast<char>('A' + drive), ':'};
    if (drive >= 0 && drive < dos::kDrives) text += dos::machine().drives[drive].cwd;
    return text;
}

}  // namespace shell
