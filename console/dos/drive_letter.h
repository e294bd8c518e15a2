// Drive letters: A to Z, in either case, name the drives 0 to 25. The one
// reading of a letter for every program and the machine's encoding.
#pragma once

#include <optional>
#include <string_view>

namespace dos {

// The drive a letter names (0 for A), or nothing for any other character.
constexpr std::optional<int> drive_of_letter(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    return std::nullopt;
}

// True when a path has a drive part, "X:" in front, whatever stands before
// the colon; drive_of_letter() says whether it names a drive.
constexpr bool has_drive_part(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// The drive of a word that is a letter alone or a letter and a colon ("C",
// "c:"), or nothing.
constexpr std::optional<int> drive_of_word(std::string_view word) {
    if (word.size() == 2 && word[1] == ':') word.remove_suffix(1);
    if (word.size() != 1) return std::nullopt;
    return drive_of_letter(word[0]);
}

}  // namespace dos
