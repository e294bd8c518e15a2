// The words of an internal command's argument text, checked against how
// many the command takes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/host.h"

namespace shell {

// The words of `tail` when there are `least` to `most` of them; otherwise
// nullopt, after writing "Required parameter missing" or "Too many
// parameters - " and the first word too many.
std::optional<std::vector<std::string>> command_arguments(std::string_view tail, std::size_t least,
                                                          std::size_t most, Host& host);

}  // namespace shell
