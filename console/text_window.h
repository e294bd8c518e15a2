// Console output confined to a window: the writer, the window and the text
// attribute of one program, working on a screen model.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/screen_cells.h"

namespace con {

class TextWindow {
public:
    // The window covers the whole screen; the attribute is that of the cell
    // under the cursor with blink cleared.
    explicit TextWindow(ScreenCells& screen);

    void set_window(int left, int top, int right, int bottom);
    WindowInfo info() const;
    void clear();
    void place_cursor(int col, int row);
    int cursor_column() const { return screen_.cur_x - left_ + 1; }
    int cursor_row() const { return screen_.cur_y - top_ + 1; }
    void set_text_colour(int n);
    void set_background(int n);
    uint8_t attr() const { return attr_; }

    void put(uint8_t byte);  // one byte through the console writer
    void delete_line();

private:
    void advance_row();

    ScreenCells& screen_;
    int left_ = 1, top_ = 1, right_ = kCols, bottom_ = kRows;
    uint8_t attr_ = 0x07;
};

}  // namespace con
