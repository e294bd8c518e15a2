/*
 * Changes the screen model in place: blanks it, scrolls a rectangle of it, or applies one byte of
 * output at the cursor.
 */
#include "console/screen_cells.h"

#include <cstring>

namespace con {

void ScreenCells::fill_blank() {
    for (auto& row : cell)
        for (auto& c : row) c = kBlankCell;
}

void scroll_up(ScreenCells& s, int left, int top, int right, int bottom, uint8_t fill_attr) {
    // Top down, so that each row is copied before the next one overwrites it.
    for (int row = top; row < bottom; ++row)
        std::memmove(&s.at(left, row), &s.at(left, row + 1),
                     static_cast<size_t>(right - left + 1) * sizeof(Cell));
    for (int col = left; col <= right; ++col) s.at(col, bottom) = Cell{0x20, fill_attr};
}

void stdout_put(ScreenCells& s, uint8_t byte) {
    switch (byte) {
    case 7: ++s.bells; return;
    case 8: if (s.cur_x > 1) --s.cur_x; return;
    case 13: s.cur_x = 1; return;
    case 10: ++s.cur_y; break;
    default:
        s.at(s.cur_x, s.cur_y).ch = byte;  // the cell keeps its attribute
        if (++s.cur_x > kCols) { s.cur_x = 1; ++s.cur_y; }
        break;
    }
    // One byte moves the cursor down by at most one row (25 to 26), so one scroll is enough.
    if (s.cur_y > kRows) {
        scroll_up(s, 1, 1, kCols, kRows, 0x07);
        s.cur_y = kRows;
    }
}

}  // namespace con
