// What the renderer sends: DOS colours as ANSI, only the changed cells, the
// rows of the view on a terminal with fewer rows, and nothing beyond a
// narrower one.
#include <gtest/gtest.h>

#include <string>

#include "console/render.h"

namespace {

struct RenderTest : ::testing::Test {
    con::ScreenCells want;
    con::Cell shown[con::kRows][con::kCols];
    int cur_row = 0, cur_col = 0;

    std::string render(bool full, int rows = 25, int cols = 80, bool utf8 = true) {
        std::string out;
        con::render_changes(want, con::TermView{shown, cur_row, cur_col, rows, cols, utf8}, full, out);
        return out;
    }
};

TEST(Sgr, DosColoursMapToAnsiWithRedAndBlueSwapped) {
    struct Case { uint8_t attr; const char* sgr; };
    for (Case c : {Case{0x07, "\x1b[0;37;40m"}, Case{0x01, "\x1b[0;34;40m"}, Case{0x04, "\x1b[0;31;40m"},
                   Case{0x0E, "\x1b[0;93;40m"}, Case{0x1F, "\x1b[0;97;44m"}, Case{0x4C, "\x1b[0;91;41m"},
                   Case{0x30, "\x1b[0;30;46m"}, Case{0x8A, "\x1b[0;92;40;5m"}, Case{0xE9, "\x1b[0;94;43;5m"}})
        EXPECT_EQ(con::sgr_for(c.attr), c.sgr) << int(c.attr);
}

TEST_F(RenderTest, UnchangedScreenSendsNothing) {
    render(true);
    EXPECT_EQ(render(false), "");
}

TEST_F(RenderTest, OneChangedCellSendsAFewDozenBytes) {
    render(true);
    want.at(40, 12) = {205, 0x1E};
    std::string out = render(false);
    EXPECT_EQ(out, "\x1b[12;40H\x1b[0;93;44m\xe2\x95\x90\x1b[1;1H");
    EXPECT_LE(out.size(), 40u);
}

TEST_F(RenderTest, FullRedrawClearsAndDrawsEveryCell) {
    want.at(1, 1).ch = 'A';
    want.at(80, 25).ch = 'Z';
    std::string out = render(true);
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    EXPECT_NE(out.find("A"), std::string::npos);
    EXPECT_NE(out.find("\x1b[25;1H"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 7), "Z\x1b[1;1H");
}

// 60 x 20: the last row says what is needed; the 19 above show rows 5 to 23,
// which hold the text and the cursor, and nothing past column 60.
TEST_F(RenderTest, SmallerTerminalGetsTheViewAndTheNotice) {
    const std::string first = render(true, 20, 60);
    EXPECT_NE(first.find("\x1b[20;1H\x1b[0;30;47mTerminal 60x20 too small: needs 80x20; 80x25 shows all"),
              std::string::npos) << first;
    want.at(5, 5).ch = 'k';
    want.at(70, 5).ch = 'x';
    want.at(5, 22).ch = 'y';
    want.cur_x = 75;
    want.cur_y = 23;
    std::string out;
    EXPECT_TRUE(con::render_changes(want, con::TermView{shown, cur_row, cur_col, 20, 60, true}, false, out));
    EXPECT_NE(out.find("\x1b[1;5H\x1b[0;37;40mk"), std::string::npos) << out;
    EXPECT_EQ(out.find('x'), std::string::npos);
    EXPECT_NE(out.find("\x1b[18;5Hy"), std::string::npos) << out;
    EXPECT_EQ(out.find("\x1b[20;"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 8), "\x1b[19;60H");
}

// On 80 x 24 a screen that leaves a row empty shows all of its text; where
// every row holds text, the view follows the cursor to row 25 and back.
TEST_F(RenderTest, TwentyFourRowsLeaveOutAnEmptyRowOrFollowTheCursor) {
    render(true, 24, 80);
    for (int row = 1; row <= 25; ++row)
        if (row != 4) want.at(1, row).ch = static_cast<uint8_t>('A' + row - 1);
    want.cur_y = 10;
    std::string out;
    EXPECT_FALSE(con::render_changes(want, con::TermView{shown, cur_row, cur_col, 24, 80, true}, false, out));
    EXPECT_NE(out.find("\x1b[3;1HC\x1b[4;1HE"), std::string::npos) << out;
    EXPECT_NE(out.find("\x1b[24;1HY"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 6), "\x1b[9;1H");

    want.at(1, 4).ch = 'D';
    want.cur_y = 25;
    out.clear();
    EXPECT_TRUE(con::render_changes(want, con::TermView{shown, cur_row, cur_col, 24, 80, true}, false, out));
    EXPECT_NE(out.find("\x1b[1;1H\x1b[0;37;40mB\x1b[2;1HC\x1b[3;1HD"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 7), "\x1b[24;1H");
    want.cur_y = 3;
    out.clear();
    con::render_changes(want, con::TermView{shown, cur_row, cur_col, 24, 80, true}, false, out);
    EXPECT_NE(out.find("\x1b[1;1H\x1b[0;37;40mA\x1b[2;1HB"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 6), "\x1b[3;1H");
}

TEST_F(RenderTest, AsciiFallbackWithoutUtf8) {
    render(true);
    want.at(1, 1).ch = 205;
    want.at(2, 1).ch = 0xC9;
    want.at(3, 1).ch = 0x82;
    std::string out = render(false, 25, 80, false);
    EXPECT_NE(out.find("=+e"), std::string::npos) << out;
}

}  // namespace
