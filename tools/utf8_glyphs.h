// Splits a row of UTF-8 text into its characters, one per screen column.
#pragma once

#include <array>
#include <string>

namespace shots {

constexpr int kCols = 80;
constexpr int kRows = 25;

using RowGlyphs = std::array<std::string, kCols>;

// Missing columns are blanks, characters past column 80 are dropped. False
// (and `out` all blanks) when the row is not valid UTF-8.
bool split_row(const std::string& utf8, RowGlyphs& out);

}  // namespace shots
