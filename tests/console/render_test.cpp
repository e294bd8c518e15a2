// What the renderer sends: DOS colours as ANSI, only the changed cells, and
// nothing outside a smaller terminal.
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

TEST_F(RenderTest, SmallerTerminalGetsOnlyWhatFits) {
    want.at(5, 5).ch = 'k';
    want.at(70, 5).ch = 'x';
    want.at(5, 22).ch = 'y';
    want.cur_x = 75;
    want.cur_y = 23;
    std::string out = render(true, 20, 60);
    EXPECT_NE(out.find('k'), std::string::npos);
    EXPECT_EQ(out.find('x'), std::string::npos);
    EXPECT_EQ(out.find('y'), std::string::npos);
    EXPECT_EQ(out.find("\x1b[21;"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 8), "\x1b[20;60H");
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
