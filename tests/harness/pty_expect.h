// Checks on a pseudo-terminal run shared by the console and fault tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/process_watch.h"
#include "harness/pty.h"

namespace harness {

// The program left the terminal as it found it: its settings back and the
// cursor visible.
inline void expect_terminal_handed_back(const Pty& pty) {
    EXPECT_TRUE(same_settings(pty.termios_before(), pty.termios_now()));
    EXPECT_TRUE(pty.cursor_visible());
}

// Every program of the job that `pty` runs is stopped, and there is one.
inline void expect_job_stopped(const Pty& pty) {
    const std::vector<Descendant> job = job_descendants(pty.pid());
    ASSERT_FALSE(job.empty());
    for (const Descendant& p : job) EXPECT_EQ(process_state(p.pid), 'T') << p.name;
}

// The last row of the terminal that shows a glyph or a background other
// than black (the PC's blank screen); 0 for none.
inline int last_row_in_use(const Pty& pty, int rows = 25, int cols = 80) {
    for (int row = rows; row >= 1; --row)
        for (int col = 1; col <= cols; ++col) {
            const PtyCell c = pty.cell(col, row);
            if (c.ch != " " || (c.bg != -1 && c.bg != 0) || c.reverse) return row;
        }
    return 0;
}

// The terminal was handed back below the screen that used rows 1 to `last`
// and showed `last_text` on its row `last`: the cursor at the start of the
// row below (the terminal scrolled up one when `last` was its bottom row),
// and from there to the bottom nothing but blanks in the default colours.
inline void expect_handed_back_below(const Pty& pty, int last, const std::string& last_text,
                                     int rows = 25, int cols = 80) {
    const int below = std::min(last + 1, rows);
    EXPECT_EQ(pty.cursor_row(), below) << pty.screen_text();
    EXPECT_EQ(pty.cursor_col(), 1);
    if (last > 0) {
        EXPECT_EQ(pty.row_text(below - 1), last_text) << pty.screen_text();
    }
    for (int row = below; row <= rows; ++row)
        for (int col = 1; col <= cols; ++col) {
            const PtyCell c = pty.cell(col, row);
            EXPECT_TRUE(c.ch == " " && c.fg == -1 && c.bg == -1 && !c.reverse)
                << "row " << row << " column " << col << ": " << pty.screen_text();
            if (c.ch != " " || c.bg != -1) return;  // one report for the row is enough
        }
}

}  // namespace harness
