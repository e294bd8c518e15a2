// The console writer, the window operations and standard output on a screen
// model of their own.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_cells.h"
#include "console/text_window.h"

namespace {

// Window and screen share one cursor: place_cursor and put move screen.cur_x and cur_y, and tests
// also set those directly to play a cursor left elsewhere. screen must stay declared before win,
// which is built on it.
struct WindowTest : ::testing::Test {
    con::ScreenCells screen;
    con::TextWindow win{screen};

    void write(const std::string& s) {
        for (char c : s) win.put(static_cast<uint8_t>(c));
    }
    // stdout_put gets the screen alone, so window bounds and window colour have no way into this
    // path.
    void stdout_write(const std::string& s) {
        for (char c : s) con::stdout_put(screen, static_cast<uint8_t>(c));
    }
    // Screen row r, columns first..last.
    std::string text(int r, int first = 1, int last = con::kCols) const {
        std::string out;
        // Cells come back untrimmed, blanks as spaces, so expected strings must be as long as the
        // range asked for.
        for (int c = first; c <= last; ++c) out += static_cast<char>(screen.at(c, r).ch);
        return out;
    }
};

TEST_F(WindowTest, StartsOnWholeScreenWithCellAttributeBlinkCleared) {
    // 0x9E is blink (0x80) plus 0x1E. The cell is set before the window is built, because its
    // attribute is picked up at construction.
    screen.at(1, 1).attr = 0x9E;
    con::TextWindow fresh(screen);
    con::WindowInfo info = fresh.info();
    EXPECT_EQ(info.left, 1);
    EXPECT_EQ(info.top, 1);
    EXPECT_EQ(info.right, 80);
    EXPECT_EQ(info.bottom, 25);
    EXPECT_EQ(info.attr, 0x1E);
    EXPECT_EQ(info.width, 80);
    EXPECT_EQ(info.height, 25);
}

TEST_F(WindowTest, SetWindowRefusesInvalidBounds) {
    win.set_window(5, 3, 60, 20);
    // An accepted set_window homes the cursor, so it is moved off the home cell (5, 3) first; a
    // refused call that still homed it would show.
    screen.cur_x = 9;
    screen.cur_y = 9;
    struct Case { int l, t, r, b; };
    // Each case breaks one rule: left 0, top 0, right 81, bottom 26, left past right, top past
    // bottom.
    for (Case c : {Case{0, 3, 60, 20}, Case{5, 0, 60, 20}, Case{5, 3, 81, 20}, Case{5, 3, 60, 26},
                   Case{61, 3, 60, 20}, Case{5, 21, 60, 20}}) {
        win.set_window(c.l, c.t, c.r, c.b);
        con::WindowInfo info = win.info();
        EXPECT_EQ(info.left, 5) << c.l << ',' << c.t << ',' << c.r << ',' << c.b;
        EXPECT_EQ(info.top, 3);
        EXPECT_EQ(info.right, 60);
        EXPECT_EQ(info.bottom, 20);
        EXPECT_EQ(screen.cur_x, 9);
        EXPECT_EQ(screen.cur_y, 9);
    }
    win.set_window(80, 25, 80, 25);  // a single cell is a valid window
    EXPECT_EQ(win.info().left, 80);
    EXPECT_EQ(screen.cur_x, 80);
    EXPECT_EQ(screen.cur_y, 25);
}

TEST_F(WindowTest, PlaceCursorIsWindowRelativeAndIgnoredOutside) {
    win.set_window(11, 4, 30, 8);
    win.place_cursor(3, 2);
    EXPECT_EQ(screen.cur_x, 13);
    EXPECT_EQ(screen.cur_y, 5);
    // The window is 20 columns by 5 rows, so each pair lies one step outside a different edge.
    for (auto [col, row] : {std::pair{0, 1}, {1, 0}, {21, 1}, {1, 6}}) {
        win.place_cursor(col, row);
        EXPECT_EQ(screen.cur_x, 13) << col << ',' << row;
        EXPECT_EQ(screen.cur_y, 5);
    }
    win.place_cursor(20, 5);
    EXPECT_EQ(screen.cur_x, 30);
    EXPECT_EQ(screen.cur_y, 8);
}

TEST_F(WindowTest, ControlBytesMoveTheCursor) {
    win.set_window(11, 4, 30, 8);
    // Backspace moves without erasing, so X replaces a and b stays. Line feed keeps the column,
    // which puts y in column 12; carriage return then lets Z land in column 11. The bell is
    // counted and draws nothing.
    write("ab\b\bX\ny\rZ\a");
    EXPECT_EQ(text(4, 11, 13), "Xb ");
    EXPECT_EQ(text(5, 11, 13), "Zy ");
    EXPECT_EQ(win.cursor_column(), 2);
    EXPECT_EQ(win.cursor_row(), 2);
    EXPECT_EQ(screen.bells, 1u);
    win.place_cursor(1, 1);
    write("\b");  // not past the left column
    EXPECT_EQ(win.cursor_column(), 1);
    write("\t\f");  // tab and form feed are glyphs
    EXPECT_EQ(screen.at(11, 4).ch, 9);
    EXPECT_EQ(screen.at(12, 4).ch, 12);
}

TEST_F(WindowTest, GlyphsTakeTheAttributeAndWrapAtTheRightColumn) {
    win.set_window(11, 4, 15, 8);
    // 128 is the blink bit: 0x8F with background 7 (15 & 7) gives 0xFF. The later colour 4 drops
    // the blink but keeps the background, hence 0x74.
    win.set_text_colour(15 | 128);
    win.set_background(15);  // only n & 7
    write("abcdefg");
    EXPECT_EQ(text(4, 11, 16), "abcde ");
    EXPECT_EQ(text(5, 11, 12), "fg");
    EXPECT_EQ(screen.at(11, 4).attr, 0xFF);
    EXPECT_EQ(screen.at(16, 4).attr, 0x07);
    win.set_text_colour(4);
    EXPECT_EQ(win.attr(), 0x74);
}

TEST_F(WindowTest, LastCellOfTheWindowScrollsAtOnce) {
    win.set_window(11, 4, 15, 6);
    win.set_background(1);
    // Ten glyphs fill the first two of three rows exactly, leaving the bottom row for the scroll.
    write("1111122222");
    win.place_cursor(1, 3);
    write("3333");
    EXPECT_EQ(text(6, 11, 15), "3333 ");
    write("3");  // the last cell of the bottom row
    EXPECT_EQ(text(4, 11, 15), "22222");
    EXPECT_EQ(text(5, 11, 15), "33333");
    EXPECT_EQ(text(6, 11, 15), "     ");
    EXPECT_EQ(screen.at(11, 6).attr, 0x17);
    EXPECT_EQ(win.cursor_column(), 1);
    EXPECT_EQ(win.cursor_row(), 3);
    EXPECT_EQ(text(3, 11, 15), "     ");  // outside the window nothing moved
}

TEST_F(WindowTest, BottomRightOfTheScreenScrollsAtOnce) {
    win.place_cursor(1, 25);
    write(std::string(79, 'x'));
    EXPECT_EQ(text(25).substr(0, 79), std::string(79, 'x'));
    // Column 80 of row 25 scrolls as soon as it is filled, without waiting for another glyph.
    write("y");
    EXPECT_EQ(text(24), std::string(79, 'x') + "y");
    EXPECT_EQ(text(25), std::string(80, ' '));
    EXPECT_EQ(screen.cur_y, 25);
    EXPECT_EQ(screen.cur_x, 1);
}

TEST_F(WindowTest, LineFeedOnTheBottomRowScrollsTheWindow) {
    win.set_window(1, 2, 80, 3);
    // The second line feed comes on the window's bottom row: "top" is pushed out and the cursor
    // stays on window row 2.
    write("top\r\nbottom\r\n");
    EXPECT_EQ(text(2, 1, 6), "bottom");
    EXPECT_EQ(text(3, 1, 6), "      ");
    EXPECT_EQ(win.cursor_row(), 2);
}

TEST_F(WindowTest, DeleteLineMovesRowsUpToTheBottom) {
    win.set_window(1, 1, 10, 4);
    write("r1\r\nr2\r\nr3\r\nr4");
    // The colour changes only after the text is written, so 0x27 in row 4 must come from the
    // blanking. No line feed follows r4, as it would scroll r1 away.
    win.set_background(2);
    win.place_cursor(5, 2);
    win.delete_line();
    EXPECT_EQ(text(1, 1, 2), "r1");
    EXPECT_EQ(text(2, 1, 2), "r3");
    EXPECT_EQ(text(3, 1, 2), "r4");
    EXPECT_EQ(text(4, 1, 2), "  ");
    EXPECT_EQ(screen.at(1, 4).attr, 0x27);
    EXPECT_EQ(win.cursor_column(), 5);
    EXPECT_EQ(win.cursor_row(), 2);
}

TEST_F(WindowTest, DeleteLineOnTheBottomRowBlanksOnlyThatRow) {
    win.set_window(1, 1, 10, 3);
    write("r1\r\nr2\r\nr3");
    win.delete_line();
    EXPECT_EQ(text(1, 1, 2), "r1");
    EXPECT_EQ(text(2, 1, 2), "r2");
    EXPECT_EQ(text(3, 1, 2), "  ");
    EXPECT_EQ(win.cursor_row(), 3);
}

TEST_F(WindowTest, ClearWindowBlanksInTheAttributeAndHomesTheCursor) {
    // 200 glyphs cover rows 1 and 2 and 40 columns of row 3, enough to surround the window on the
    // sides checked.
    write(std::string(200, '#'));
    win.set_window(3, 2, 6, 3);
    win.set_background(4);
    win.clear();
    EXPECT_EQ(text(1, 1, 8), "########");
    EXPECT_EQ(text(2, 1, 8), "##    ##");
    EXPECT_EQ(text(3, 1, 8), "##    ##");
    EXPECT_EQ(screen.at(3, 2).attr, 0x47);
    EXPECT_EQ(screen.cur_x, 3);
    EXPECT_EQ(screen.cur_y, 2);
}

TEST_F(WindowTest, CursorIsReportedRelativeToTheWindowWhenStdoutLeftItOutside) {
    win.set_window(10, 5, 40, 10);
    screen.cur_x = 1;
    screen.cur_y = 1;
    // Line feed keeps the column here too: ab ends at column 3, two feeds reach row 3, cd ends at
    // column 5. Relative to the window that is 5 - 10 + 1 = -4 and 3 - 5 + 1 = -1; nothing is
    // clamped.
    stdout_write("ab\n\ncd");  // the channel itself writes "\n" as given here
    EXPECT_EQ(screen.cur_x, 5);
    EXPECT_EQ(screen.cur_y, 3);
    EXPECT_EQ(win.cursor_column(), -4);
    EXPECT_EQ(win.cursor_row(), -1);
    con::WindowInfo info = win.info();
    EXPECT_EQ(info.cur_x, -4);
    EXPECT_EQ(info.cur_y, -1);
    screen.cur_x = 50;
    screen.cur_y = 25;
    EXPECT_EQ(win.cursor_column(), 41);
    EXPECT_EQ(win.cursor_row(), 21);
}

TEST_F(WindowTest, StdoutIgnoresWindowAndColourAndScrollsTheWholeScreen) {
    win.set_window(10, 5, 20, 10);
    win.set_text_colour(14);
    screen.at(1, 1) = {'q', 0x4E};
    // This r marks row 2; finding it in row 1 at the end proves a scroll of the whole screen, by
    // one row.
    screen.at(1, 2) = {'r', 0x07};
    screen.cur_x = 1;
    screen.cur_y = 1;
    stdout_write("A");
    EXPECT_EQ(screen.at(1, 1).ch, 'A');
    EXPECT_EQ(screen.at(1, 1).attr, 0x4E);  // the cell keeps its attribute
    screen.cur_x = 75;
    screen.cur_y = 24;
    stdout_write("123456789");  // wraps past column 80, not the window's right
    EXPECT_EQ(text(24, 75, 80), "123456");
    EXPECT_EQ(text(25, 1, 3), "789");
    // Neither this 0x1F nor the window's colour 14 may reach the new bottom row, which is blanked
    // in 0x07.
    screen.at(80, 25).attr = 0x1F;
    stdout_write("\r\nz");
    EXPECT_EQ(text(23, 75, 80), "123456");
    EXPECT_EQ(text(24, 1, 3), "789");
    EXPECT_EQ(text(25, 1, 2), "z ");
    EXPECT_EQ(screen.at(80, 25).attr, 0x07);
    EXPECT_EQ(screen.at(1, 1).ch, 'r');
}

}  // namespace
