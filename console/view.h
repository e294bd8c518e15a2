// The view: which rows of the 80 x 25 screen a terminal shows when it has
// fewer rows than that. The cursor's row is always in view, and so, as far
// as the rows allow, is every row that holds text, so the line to read or
// answer stays in sight wherever it stands: rows that hold nothing are left
// out first (below the text and the cursor from the bottom up, then the
// others from the top down, the cursor's own last), and only then rows of
// text, from the top, as far as the cursor's row needs (on 24 rows with text
// everywhere: rows 2 to 25 while the cursor is on row 25, rows 1 to 24
// otherwise), or, where even the cursor's empty row had to go, down to the
// bottom row.
//
// Below 80 columns or 20 rows the terminal's last row says instead that the
// terminal is too small and what it needs, and the rest shows what fits.
#pragma once

#include <string>

#include "console/screen_cells.h"

namespace con {

// The smallest terminal on which the view shows every screen readably.
constexpr int kMinRows = 20;

struct View {
    // The screen row that terminal row i + 1 shows; 0 for the notice row.
    int row[kRows] = {};
    int rows = 0;           // terminal rows used
    int cursor_row = 1;     // the terminal row that shows the cursor's row
    bool cut = false;       // a row or a column that holds text is not shown
};

// Allocates nothing: the hand-back chooses it in a signal handler too.
View choose_view(const ScreenCells& screen, int term_rows, int term_cols);

// True when a terminal of this size gives its last row to the notice.
bool shows_notice(int term_rows, int term_cols);

// The notice on the last row of a terminal too small for the view, such as
// "Terminal 60x18 too small: needs 80x20; 80x25 shows all", as much
// as `cols` columns hold.
std::string small_terminal_notice(int rows, int cols);

// True when a screen row holds a glyph or a coloured background.
bool row_holds_text(const ScreenCells& screen, int row);

// The last terminal row that shows a row holding text; 0 when none does.
int last_text_row(const ScreenCells& screen, int term_rows, int term_cols);

}  // namespace con
