// Which rows of the screen a smaller terminal shows: rows that hold nothing
// go first, then the top rows as far as the cursor's row needs; below 80 x 20
// the last row is the notice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/view.h"
#include "harness/case_name.h"

namespace {

struct ViewCase {
    const char* name;
    int rows, cols;
    std::set<int> text;        // screen rows that hold a glyph
    int cursor;
    std::vector<int> shown;    // the screen row of each terminal row; 0: the notice
    int cursor_row;            // the terminal row of the cursor
    bool cut;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

std::set<int> rows_from(int first, int last, const std::set<int>& except = {}) {
    std::set<int> out;
    for (int r = first; r <= last; ++r)
        if (!except.count(r)) out.insert(r);
    return out;
}

std::vector<int> list(const std::set<int>& s) { return {s.begin(), s.end()}; }

class Views : public ::testing::TestWithParam<ViewCase> {};

TEST_P(Views, KeepTheCursorAndTheTextInSight) {
    const ViewCase& c = GetParam();
    con::ScreenCells screen;
    screen.fill_blank();
    for (const int r : c.text) screen.at(1, r).ch = 'x';
    screen.cur_y = c.cursor;
    const con::View v = con::choose_view(screen, c.rows, c.cols);
    EXPECT_EQ(std::vector<int>(v.row, v.row + v.rows), c.shown);
    EXPECT_EQ(v.cursor_row, c.cursor_row);
    EXPECT_EQ(v.cut, c.cut);
}

INSTANTIATE_TEST_SUITE_P(Screens, Views, ::testing::Values(
    ViewCase{"whole_on_25_rows", 25, 80, rows_from(1, 25), 25, list(rows_from(1, 25)), 25, false},
    ViewCase{"an_empty_last_row_goes", 24, 80, rows_from(1, 24), 10, list(rows_from(1, 24)), 10, false},
    ViewCase{"an_empty_row_inside_goes", 24, 80, rows_from(1, 25, {4}), 12, list(rows_from(1, 25, {4})), 11,
             false},
    ViewCase{"text_everywhere_cursor_at_the_bottom", 24, 80, rows_from(1, 25), 25, list(rows_from(2, 25)), 24,
             true},
    ViewCase{"text_everywhere_cursor_above", 24, 80, rows_from(1, 25), 24, list(rows_from(1, 24)), 24, true},
    ViewCase{"empty_rows_from_the_top_down", 20, 80, {1, 25}, 13, list(rows_from(1, 25, {2, 3, 4, 5, 6})), 8,
             false},
    ViewCase{"an_empty_cursor_row_goes_last", 22, 80, rows_from(1, 25, {4, 7, 23}), 23,
             list(rows_from(1, 25, {4, 7, 23})), 21, false},
    // The pager on 15 rows: its help line on row 25 stays, not the header.
    ViewCase{"without_the_cursors_empty_row_the_bottom", 15, 80, rows_from(1, 25, {4, 7, 10, 13, 16, 19, 22, 23}),
             23, std::vector<int>{5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 24, 25, 0}, 13, true},
    ViewCase{"below_twenty_rows_the_notice", 12, 80, rows_from(1, 25), 25,
             std::vector<int>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0}, 11, true},
    ViewCase{"narrow_the_notice_and_cut", 25, 60, {1}, 1, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0}, 1, false},
    // Taller than the screen but narrow: the notice still within 25 rows.
    ViewCase{"narrow_and_tall_the_notice_within_25_rows", 40, 60, {1}, 1, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8,
             9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0}, 1, false}),
    harness::CaseName());

TEST(View, TextPastTheLastColumnIsCut) {
    con::ScreenCells screen;
    screen.fill_blank();
    screen.at(70, 3).ch = 'x';
    EXPECT_TRUE(con::choose_view(screen, 25, 60).cut);
    EXPECT_FALSE(con::choose_view(screen, 25, 80).cut);
}

TEST(View, NoticeSaysWhatTheTerminalNeedsInTheRoomThereIs) {
    EXPECT_EQ(con::small_terminal_notice(18, 60), "Terminal 60x18 too small: needs 80x20; 80x25 shows all      ");
    EXPECT_EQ(con::small_terminal_notice(10, 40), "Terminal 40x10 too small: needs 80x20   ");
    EXPECT_EQ(con::small_terminal_notice(10, 20), "Terminal 20x10 too s");
}

}  // namespace
