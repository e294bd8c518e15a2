// The bytes that bring a terminal from what it shows to the screen model:
// only the changed cells, each run placed with CUP, coloured with SGR (DOS
// colours as ANSI, red and blue swapped, bright foregrounds 90-97, blink 5),
// then the cursor put where the screen has it. A terminal with fewer rows
// shows the rows that the view chooses (view.h); cells beyond a narrower
// terminal are left out.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen_cells.h"

namespace con {

struct TermView {
    Cell (&shown)[kRows][kCols];  // what the terminal's rows show now; updated
    int& cur_row;                 // where the terminal's cursor stands; 0: unknown
    int& cur_col;
    int rows, cols;               // terminal size
    bool utf8;                    // glyphs as UTF-8, else ASCII
    bool colour = true;           // false: NO_COLOR, see sgr_for
};

// The SGR sequence of a DOS attribute. Without colour only two looks are
// left: plain, or reverse video for a cell drawn dark on light (a background
// brighter than its foreground), so black on light grey stays readable.
// Blink stays in both.
std::string sgr_for(uint8_t attr, bool colour = true);

// True when the NO_COLOR environment variable is set and not empty.
bool no_colour_requested();

// Appends the update to `out`. `full`: the terminal's contents are unknown;
// clear it and draw every cell. True when part of the screen that holds
// text is not shown.
bool render_changes(const ScreenCells& want, TermView view, bool full, std::string& out);

}  // namespace con
