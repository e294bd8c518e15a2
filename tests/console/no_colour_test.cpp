// NO_COLOR: the screen without colours, reverse video for cells drawn dark
// on light, checked in the SGR mapping and through a real terminal.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "console/render.h"
#include "harness/pty.h"

namespace {

TEST(NoColour, SgrKeepsOnlyReverseForDarkOnLight) {
    struct Case { uint8_t attr; const char* sgr; };
    for (Case c : {Case{0x70, "\x1b[0;7m"},    // black on light grey: the header line
                   Case{0x07, "\x1b[0m"},      // light grey on black
                   Case{0x0F, "\x1b[0m"},      // white on black
                   Case{0x77, "\x1b[0m"},      // equal colours are not dark on light
                   Case{0x7F, "\x1b[0m"},      // white on light grey
                   Case{0x1E, "\x1b[0m"},      // yellow on blue
                   Case{0x31, "\x1b[0;7m"},    // blue on cyan
                   Case{0x78, "\x1b[0;7m"},    // dark grey on light grey
                   Case{0x29, "\x1b[0m"},      // light blue on green: a shade lighter
                   Case{0x24, "\x1b[0;7m"},    // red on green
                   Case{0xF0, "\x1b[0;7;5m"},  // blinking black on light grey
                   Case{0x8F, "\x1b[0;5m"}})
        EXPECT_EQ(con::sgr_for(c.attr, false), c.sgr) << int(c.attr);
}

// Every SGR parameter of a full redraw of a screen holding all 256
// attributes is a reset, a blink or a reverse: no colour at all.
TEST(NoColour, RedrawSendsNoColourParameter) {
    con::ScreenCells want;
    want.fill_blank();
    for (int a = 0; a < 256; ++a) want.at(a % 80 + 1, a / 80 + 1) = {205, static_cast<uint8_t>(a)};
    con::Cell shown[con::kRows][con::kCols];
    int row = 0, col = 0;
    std::string out;
    con::TermView view{shown, row, col, 25, 80, true};
    view.colour = false;
    con::render_changes(want, view, true, out);
    const std::regex sgr("\x1b\\[([0-9;]*)m");
    int count = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), sgr); it != std::sregex_iterator(); ++it) {
        std::string params = (*it)[1].str() + ";";
        for (size_t at = 0; at < params.size();) {
            size_t semi = params.find(';', at);
            std::string p = params.substr(at, semi - at);
            EXPECT_TRUE(p == "" || p == "0" || p == "5" || p == "7") << "SGR parameter " << p;
            at = semi + 1;
        }
        ++count;
    }
    EXPECT_GT(count, 4);
}

bool dark_on_light(int fg, int bg) {
    // Luma of the usual RGB values of the 16 colours.
    constexpr int kLuma[16] = {0, 19, 100, 119, 51, 70, 101, 170, 85, 104, 185, 204, 136, 155, 236, 255};
    return kLuma[bg] > kLuma[fg];
}

// con_probe draws character 205 in every foreground on every background,
// plain and blinking; libvterm must see no colour, and reverse video exactly
// where the cell is dark on light.
TEST(NoColour, TerminalShowsReverseVideoInsteadOfColours) {
    harness::PtyOptions o;
    o.args = {"colours"};
    o.env = {{"NO_COLOR", "1"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    harness::Pty pty(BUILD_DIR "/con_probe", o);
    ASSERT_TRUE(pty.wait_for_text("READY")) << pty.screen_text();
    for (int bg = 0; bg < 8; ++bg) {
        for (int blink = 0; blink < 2; ++blink) {
            for (int fg = 0; fg < 16; ++fg) {
                harness::PtyCell c = pty.cell(blink * 16 + fg + 1, bg + 1);
                SCOPED_TRACE("fg " + std::to_string(fg) + " bg " + std::to_string(bg));
                EXPECT_EQ(c.fg, -1);
                EXPECT_EQ(c.bg, -1);
                EXPECT_EQ(c.reverse, dark_on_light(fg, bg));
                EXPECT_EQ(c.blink, blink == 1);
            }
        }
    }
    pty.send("x");
    EXPECT_TRUE(pty.wait_exit());
}

// An empty NO_COLOR asks for nothing: the colours stay.
TEST(NoColour, EmptyValueKeepsColours) {
    harness::PtyOptions o;
    o.args = {"colours"};
    o.env = {{"NO_COLOR", ""}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    harness::Pty pty(BUILD_DIR "/con_probe", o);
    ASSERT_TRUE(pty.wait_for_text("READY")) << pty.screen_text();
    harness::PtyCell c = pty.cell(1, 8);  // black on light grey
    EXPECT_FALSE(c.reverse);
    EXPECT_EQ(c.bg, 7);
    pty.send("x");
    EXPECT_TRUE(pty.wait_exit());
}

}  // namespace
