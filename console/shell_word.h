// Texts as words for a POSIX shell, for the commands that a program
// suggests to its user.
#pragma once

#include <string>
#include <string_view>

namespace con {

// `text` as one word: as it stands when it holds only characters that no
// shell takes specially, else in single quotes.
std::string shell_word(std::string_view text);

// A path as one word that no command takes for an option: "./" goes before
// a relative path that begins with "-".
std::string shell_path(std::string_view path);

}  // namespace con
