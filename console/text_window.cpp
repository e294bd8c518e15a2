/*
 * Turns bytes and window commands into changes to the shared screen model's cells, cursor and bell
 * count; nothing is sent to a terminal here. Window edges and the stored cursor are absolute
 * 1-based screen positions, while place_cursor() takes positions relative to the window. Glyphs,
 * clearing and scrolling all use the current attribute.
 */
#include "console/text_window.h"

namespace con {

TextWindow::TextWindow(ScreenCells& screen) : screen_(screen) {
    attr_ = static_cast<uint8_t>(screen_.at(screen_.cur_x, screen_.cur_y).attr & 0x7F);
}

void TextWindow::set_window(int left, int top, int right, int bottom) {
    // A rejected window leaves the old one and the cursor as they were.
    if (left < 1 || left > right || right > kCols || top < 1 || top > bottom || bottom > kRows)
        return;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    screen_.cur_x = left_;
    screen_.cur_y = top_;
}

WindowInfo TextWindow::info() const {
    return WindowInfo{left_, top_, right_, bottom_, attr_, 3, kRows, kCols,
                      cursor_column(), cursor_row()};
}

void TextWindow::clear() {
    for (int row = top_; row <= bottom_; ++row)
        for (int col = left_; col <= right_; ++col) screen_.at(col, row) = Cell{0x20, attr_};
    screen_.cur_x = left_;
    screen_.cur_y = top_;
}

void TextWindow::place_cursor(int col, int row) {
    if (col < 1 || row < 1 || col > right_ - left_ + 1 || row > bottom_ - top_ + 1) return;
    screen_.cur_x = left_ + col - 1;
    screen_.cur_y = top_ + row - 1;
}

void TextWindow::set_text_colour(int n) {
    // The background bits stay, and bit 7 (blink) is taken from n: 0x17 with n = 142 gives 0x9E.
    attr_ = static_cast<uint8_t>((attr_ & 0x70) | (n & 15) | (n & 128));
}

void TextWindow::set_background(int n) {
    attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((n & 7) << 4));
}

void TextWindow::advance_row() {
    // A cursor already below the window also scrolls it and is pulled back to the bottom row.
    if (++screen_.cur_y > bottom_) {
        scroll_up(screen_, left_, top_, right_, bottom_, attr_);
        screen_.cur_y = bottom_;
    }
}

void TextWindow::put(uint8_t byte) {
    switch (byte) {
    case 7: ++screen_.bells; return;
    case 8: if (screen_.cur_x > left_) --screen_.cur_x; return;
    case 10: advance_row(); return;
    case 13: screen_.cur_x = left_; return;
    default: break;
    }
    // Standard output may have left the cursor outside the window; a glyph
    // still lands where the cursor is, on the screen.
    screen_.at(screen_.cur_x, screen_.cur_y) = Cell{byte, attr_};
    // The wrap follows the glyph at once, so filling the bottom-right cell scrolls the window.
    if (++screen_.cur_x > right_ || screen_.cur_x > kCols) {
        screen_.cur_x = left_;
        advance_row();
    }
}

void TextWindow::delete_line() {
    int row = screen_.cur_y;
    if (row < top_ || row > bottom_) return;
    scroll_up(screen_, left_, row, right_, bottom_, attr_);
}

}  // namespace con
