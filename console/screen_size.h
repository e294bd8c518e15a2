// The size of the text screen, in characters.
#pragma once

namespace con {

constexpr int kCols = 80;
constexpr int kRows = 25;

}  // namespace con
