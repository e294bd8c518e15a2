// Splits a command line into its command word and the rest, and tells an
// internal command from a drive change and from a program name.
#pragma once

#include <string>
#include <string_view>

#include "shell/internal_commands.h"

namespace shell {

struct CommandWord {
    enum class Kind { kEmpty, kInternal, kDriveChange, kProgram };
    Kind kind = Kind::kEmpty;
    Internal internal = Internal::kNone;
    char drive_letter = 0;  // kDriveChange: upper-case letter
    std::string name;       // kProgram: the name as typed
    std::string tail;       // what follows the word, as it stands
};

// An internal command's word may run straight into its argument where DOS
// allows it ("cd\MOXIL", "cd..", "echo.", "dir/w"); a program name ends at a
// blank.
CommandWord parse_command_word(std::string_view line);

}  // namespace shell
