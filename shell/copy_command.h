// COPY source [target]: one file, or every file a wildcard source matches.
#pragma once

#include <string_view>

#include "shell/host.h"

namespace shell {

// Runs COPY with its argument text, reports to the host's standard output
// and returns 0 only when every file was copied.
int copy_command(std::string_view tail, Host& host);

}  // namespace shell
