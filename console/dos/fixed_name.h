// DOS's fixed form of a name or wildcard pattern: the 11 characters of the
// directory entry, which searches compare and renames fill in.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The name in 8 characters and the extension in 3, blank-padded, as given
// (the caller upper-cases), each "*" filling the rest of its part with "?".
std::string fixed_form(std::string_view name);

}  // namespace dos
