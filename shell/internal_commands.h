// The internal commands of the interpreter: their words, and the one line
// that HELP and doscmd --help show for each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

enum class Internal {
    kNone, kCall, kCd, kCls, kCopy, kDel, kDir, kEcho, kExit, kGoto, kHelp, kIf,
    kMd, kPath, kPause, kRd, kRem, kRen, kSet, kType, kVer
};

// The command that an upper-case word names (a name or an alias).
std::optional<Internal> internal_named(std::string_view word);

// The list that HELP shows: one line for each command, and one for the drive
// change, each ending with "\n", every line indented by `indent` blanks.
std::string internal_command_list(int indent = 0);

// The one line of the command that `word` names (any case), or nullopt.
std::optional<std::string> internal_command_line(std::string_view word);

}  // namespace shell
