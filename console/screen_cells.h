// The screen model: 25 rows of 80 cells (a CP437 byte and an attribute) and
// the one cursor. It lives in the shared segment; the writer and the
// renderer work on it without knowing where it is.
#pragma once

#include <cstdint>

#include "console/screen_size.h"

namespace con {

struct Cell {
    uint8_t ch = 0x20;
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

constexpr Cell kBlankCell{0x20, 0x07};

struct ScreenCells {
    Cell cell[kRows][kCols];
    int cur_x = 1, cur_y = 1;  // screen column and row, 1-based
    uint32_t bells = 0;        // bells rung so far; the terminal sounds the new ones

    Cell& at(int col, int row) { return cell[row - 1][col - 1]; }
    const Cell& at(int col, int row) const { return cell[row - 1][col - 1]; }
    void fill_blank();
};

// Moves the rectangle's rows up one; the bottom row turns blank in fill_attr.
void scroll_up(ScreenCells& s, int left, int top, int right, int bottom, uint8_t fill_attr);

// One byte of standard output at the cursor, ignoring any window and colour:
// 7 bell, 8 back, 13 to column 1, 10 down (the whole screen scrolls below the
// bottom row, the new row blank in 0x07), every other byte a glyph that keeps
// its cell's attribute.
void stdout_put(ScreenCells& s, uint8_t byte);

}  // namespace con
