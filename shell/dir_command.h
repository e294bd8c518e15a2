// DIR [path] [/W] [/P]: the entries of a directory as DOS listed them, with
// the volume line, the directory's name, the file and byte totals and the
// free space.
#pragma once

#include <string_view>

#include "shell/host.h"

namespace shell {

// Returns 0 when something was listed, 1 otherwise (nothing matched, a bad
// argument, or a break at a /P pause).
int dir_command(std::string_view tail, Host& host);

}  // namespace shell
