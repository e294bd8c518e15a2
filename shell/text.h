// Small text helpers for command lines: blanks, case, splitting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The longest command line, typed at the prompt or read from a batch file,
// as DOS took it.
constexpr std::size_t kMaxCommandLine = 127;

// A blank separates words on a command line: space or tab.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_blanks(std::string_view s);
std::string_view trim_leading_blanks(std::string_view s);

// Upper-cases a to z; every other byte stays.
std::string upper(std::string_view s);
bool iequals(std::string_view a, std::string_view b);

// The words of a command tail: runs of blanks separate, nothing else does
// (no quoting, no escapes, no other special characters).
std::vector<std::string> split_blanks(std::string_view s);

}  // namespace shell
