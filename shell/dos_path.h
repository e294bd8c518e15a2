// Pieces of DOS path texts, as typed (nothing resolved).
#pragma once

#include <string>
#include <string_view>

namespace shell {

bool is_path_separator(char c);  // "\" or "/"

// Everything up to and including the last "\", "/" or drive colon.
std::string_view directory_part(std::string_view path);
// What follows directory_part().
std::string_view name_part(std::string_view path);

bool has_wildcard(std::string_view path);

// The drive a path names (0 = A), or `current` when it names none.
int drive_of(std::string_view path, int current);

// A host name as DOS shows it: an 8.3 name upper-cased, any other as it
// stands.
std::string dos_name(std::string_view host_name);

// The path with "\" and the name appended, without doubling a separator.
std::string join_dos(std::string_view dir, std::string_view name);

// True when a wildcard pattern matches every name (such as *.* or ????????.???).
bool matches_every_name(std::string_view pattern);

// The new name that REN gives `old` for the pattern `to`: each "?" (and the
// rest of a part after "*") takes the old name's character at its place,
// every other character stands as written. Empty when that is no name.
std::string renamed(std::string_view old, std::string_view to);

}  // namespace shell
