// The DOS PATH as the PATH command and C:\AUTOEXEC.BAT set it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// What PATH's argument asks for: nullopt to show the PATH, otherwise the new
// PATH (empty after "PATH ;"). Accepts "PATH X", "PATH=X" and "PATH = X";
// the value is its first word, upper-cased.
std::optional<std::string> path_setting(std::string_view tail);

// The PATH that one line of a boot batch file sets ("PATH X", "PATH=X",
// "SET PATH=X", any case, "@" allowed in front), or nullopt when the line
// sets none.
std::optional<std::string> path_from_boot_line(std::string_view line);

// The PATH the last setting line of the file gives, or nullopt without one.
std::optional<std::string> path_from_boot_lines(const std::vector<std::string>& lines);

// The directories of a PATH, in order; empty entries dropped.
std::vector<std::string> path_directories(std::string_view path);

}  // namespace shell
