// A hint for the newcomer when a program fails on a drive that this machine
// does not have, such as INSTALL B with no B: mounted: the DOS message is
// the program's own, and doscmd adds one line that names the drives there
// are and how to add the one asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

// For a program that ended with a non-zero status and `args`: the line
// (with its line end) when an argument is a drive letter, alone or with a
// colon ("B", "b:"), of a drive that is not mounted; else nullopt.
std::optional<std::string> missing_drive_note(const std::vector<std::string>& args);

}  // namespace shell
