/*
 * Compares what a terminal shows with the whole recorded screen, by text. Terminal rows are first
 * matched to screen rows, then the notice, the text rows and the cursor are checked; the first
 * mismatch ends the check with both screens in the message.
 */
#include "harness/view_check.h"

#include <algorithm>
#include <string>
#include <vector>

namespace harness {
namespace {

// The first `cols` glyphs of a UTF-8 row, trailing blanks removed.
std::string cut(const std::string& row, int cols) {
    std::string out;
    int glyphs = 0;
    for (size_t i = 0; i < row.size() && glyphs <= cols; ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and do not count, so a glyph of several
        // bytes stays whole at the cut.
        const bool starts_glyph = (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
        if (starts_glyph && ++glyphs > cols) break;
        out += row[i];
    }
    // On an all-blank row npos + 1 wraps to 0 and everything is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

bool holds_text(const Screen& screen, int row) {
    if (!screen.row(row).empty()) return true;
    for (int col = 1; col <= 80; ++col)
        if (screen.at(col, row) & 0x70) return true;
    return false;
}

}  // namespace

::testing::AssertionResult shows_view_of(const Pty& pty, const Screen& screen) {
    const int cols = std::min(pty.cols(), 80);
    const bool notice = pty.rows() < 20 || pty.cols() < 80;
    // A 15 x 80 terminal has 14 rows for the view and one for the notice; a 30 x 100 one has 25
    // and no notice.
    const int rows = std::min(pty.rows(), 25) - (notice ? 1 : 0);
    const auto failure = [&](const std::string& what) {
        return ::testing::AssertionFailure() << what << "\nterminal:\n" << pty.screen_text() << "\nscreen:\n"
                                             << screen.dump();
    };
    // Each terminal row is the next screen row that reads the same.
    std::vector<int> shown;
    // Taking the earliest match leaves the most screen rows for the rest, and moving past it keeps
    // one from serving twice.
    int next = 1;
    for (int t = 1; t <= rows; ++t) {
        const std::string text = pty.row_text(t);
        while (next <= 25 && cut(screen.row(next), cols) != text) ++next;
        if (next > 25) return failure("terminal row " + std::to_string(t) + " is no row of the screen in order");
        shown.push_back(next++);
    }
    if (notice && pty.row_text(pty.rows()).rfind("Terminal ", 0) != 0)
        return failure("no notice on the terminal's last row");
    int text_rows = 0;
    for (int r = 1; r <= 25; ++r) text_rows += holds_text(screen, r) ? 1 : 0;
    if (text_rows <= rows) {
        for (int r = 1; r <= 25; ++r) {
            bool found = false;
            for (int t = 1; t <= rows && !found; ++t) found = pty.row_text(t) == cut(screen.row(r), cols);
            if (holds_text(screen, r) && !found) return failure("screen row " + std::to_string(r) + " is not shown");
        }
    }
    if (pty.cursor_row() > rows ||
        (holds_text(screen, screen.cur_y) && pty.row_text(pty.cursor_row()) != cut(screen.row(screen.cur_y), cols)))
        return failure("the cursor's row " + std::to_string(screen.cur_y) + " is not where the cursor is");
    // A cursor beyond the cut is expected at the edge: column 70 on a 40-column terminal gives 40.
    if (pty.cursor_col() != std::min(screen.cur_x, cols))
        return failure("the cursor is in column " + std::to_string(pty.cursor_col()) + ", not " +
                       std::to_string(screen.cur_x));
    return ::testing::AssertionSuccess();
}

}  // namespace harness
