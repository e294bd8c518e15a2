// The bytes that bring a terminal from what it shows to the screen model:
// only the changed cells, each run placed with CUP, coloured with SGR (DOS
// colours as ANSI, red and blue swapped, bright foregrounds 90-97, blink 5),
// then the cursor put where the screen has it. Cells outside a smaller
// terminal are left out.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen_cells.h"

namespace con {

struct TermView {
    Cell (&shown)[kRows][kCols];  // what the terminal shows now; updated
    int& cur_row;                 // where the terminal's cursor stands; 0: unknown
    int& cur_col;
    int rows, cols;               // terminal size
    bool utf8;                    // glyphs as UTF-8, else ASCII
};

// The SGR sequence of a DOS attribute.
std::string sgr_for(uint8_t attr);

// Appends the update to `out`. `full`: the terminal's contents are unknown;
// clear it and draw every cell.
void render_changes(const ScreenCells& want, TermView view, bool full, std::string& out);

}  // namespace con
