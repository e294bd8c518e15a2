// The screenshot tool's drawing: colours from attributes, glyphs on the cell
// grid, escaping, and the round trip from the console's snapshot records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/snapshot.h"
#include "console/snapshot_read.h"
#include "tools/svg_screen.h"
#include "tools/utf8_glyphs.h"

namespace {

// Light grey on black throughout, with the cursor at 0,0, which draws none. Rows are UTF-8
// strings, so a byte index equals a column just while the row is plain ASCII, as it is here.
con::SnapshotScreen blank_screen() {
    con::SnapshotScreen s;
    for (auto& row : s.text) row.assign(80, ' ');
    for (auto& row : s.attr) row.fill(0x07);
    s.cur_x = s.cur_y = 0;
    return s;
}

std::string svg_of(const con::SnapshotScreen& s) {
    std::string svg;
    EXPECT_TRUE(shots::to_svg(s, "test", &svg));
    return svg;
}

bool has(const std::string& svg, const std::string& part) {
    return svg.find(part) != std::string::npos;
}

struct ColourCase {
    uint8_t attr;
    const char* background;  // nullptr: black, no cell rectangle
    const char* foreground;
};

// The low four bits of the attribute are the foreground, the next three the background, and the
// top bit is blink. 0x1E is therefore colour 14 on colour 1, yellow on blue, and 0xF0 must look
// the same as 0x70.
TEST(SvgScreen, CellColoursFollowTheAttribute) {
    const ColourCase cases[] = {
        {0x70, "#AAAAAA", "#000000"},  // black on light grey
        {0x1E, "#0000AA", "#FFFF55"},  // yellow on blue
        {0x4C, "#AA0000", "#FF5555"},  // light red on red
        {0x06, nullptr, "#AA5500"},    // brown on black
        {0x0F, nullptr, "#FFFFFF"},    // white on black
        {0xF0, "#AAAAAA", "#000000"},  // blink drawn plainly
        {0x8F, nullptr, "#FFFFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attr));
        con::SnapshotScreen s = blank_screen();
        // Indices count from 0 and a cell is 10 wide and 20 high, so [1][2] has its corner at x
        // 20, y 20. The text's baseline lies 15 below the top of the cell, at y 35.
        s.text[1][2] = 'X';  // column 3, row 2
        s.attr[1][2] = c.attr;
        std::string svg = svg_of(s);
        EXPECT_TRUE(has(svg, std::string("<text x=\"20\" y=\"35\" fill=\"") + c.foreground +
                                 "\">X</text>"))
            << svg;
        std::string cell_rect = "<rect x=\"20\" y=\"20\" width=\"10\" height=\"20\" fill=\"";
        if (c.background) {
            EXPECT_TRUE(has(svg, cell_rect + c.background + "\"/>")) << svg;
        } else {
            // A cell with a black background must get no rectangle of its own.
            EXPECT_FALSE(has(svg, cell_rect)) << svg;
        }
        EXPECT_FALSE(has(svg, "<animate")) << svg;
    }
}

// Each glyph has its own x value, so its place does not depend on the width of the viewer's font.
// A blank or a change of colour ends a run: A, B and CD become three elements, and the part after
// the second blank starts at column index 6, x 60.
TEST(SvgScreen, GlyphsStandOnTheCellGrid) {
    con::SnapshotScreen s = blank_screen();
    s.text[0] = "AB CD \xE2\x95\x90\xE2\x95\x90x<&>";  // "═" is one column
    s.text[0].append(80 - 13, ' ');
    s.attr[0][1] = 0x0E;  // B in yellow: a run of its own
    std::string svg = svg_of(s);
    EXPECT_TRUE(has(svg, "<text x=\"0\" y=\"15\" fill=\"#AAAAAA\">A</text>")) << svg;
    EXPECT_TRUE(has(svg, "<text x=\"10\" y=\"15\" fill=\"#FFFF55\">B</text>")) << svg;
    EXPECT_TRUE(has(svg, "<text x=\"30 40\" y=\"15\" fill=\"#AAAAAA\">CD</text>")) << svg;
    EXPECT_TRUE(has(svg,
                    "<text x=\"60 70 80 90 100 110\" y=\"15\" fill=\"#AAAAAA\">"
                    "\xE2\x95\x90\xE2\x95\x90x&lt;&amp;&gt;</text>"))
        << svg;
}

TEST(SvgScreen, CursorIsABarUnderItsCell) {
    con::SnapshotScreen s = blank_screen();
    s.cur_x = 5;
    // The cursor counts from 1, unlike the arrays: column 5, row 25 is the cell [24][4], at x 40
    // and y 480. The bar starts 17 below the cell's top, at y 497, and takes the cell's foreground
    // colour.
    s.cur_y = 25;
    s.attr[24][4] = 0x1E;
    std::string svg = svg_of(s);
    EXPECT_TRUE(has(svg, "<rect x=\"40\" y=\"497\" width=\"10\" height=\"2\" fill=\"#FFFF55\"/>"))
        << svg;
    // A column of 0 means that no cursor is drawn, whatever the row.
    s.cur_x = 0;
    EXPECT_FALSE(has(svg_of(s), "height=\"2\""));
}

TEST(SvgScreen, RefusesARowThatIsNotUtf8) {
    con::SnapshotScreen s = blank_screen();
    // The row ends after two bytes of a three-byte character. A refusal must also leave the
    // caller's string as it was.
    s.text[3] = "abc\xE2\x95";
    std::string svg = "untouched";
    EXPECT_FALSE(shots::to_svg(s, "test", &svg));
    EXPECT_EQ(svg, "untouched");
}

TEST(Utf8Glyphs, SplitsIntoColumns) {
    shots::RowGlyphs g;
    ASSERT_TRUE(shots::split_row("a\xC3\xA9\xE2\x95\x90", g));
    EXPECT_EQ(g[0], "a");
    EXPECT_EQ(g[1], "\xC3\xA9");
    EXPECT_EQ(g[2], "\xE2\x95\x90");
    EXPECT_EQ(g[3], " ");  // missing columns are blanks
    // What lies past column 80 is dropped and is no error.
    ASSERT_TRUE(shots::split_row(std::string(85, 'z'), g));
    EXPECT_EQ(g[79], "z");
    // In turn: a continuation byte with no lead, a lead byte with nothing after it, a three-byte
    // character broken off by a letter, and a byte that UTF-8 never uses. After a failure the row
    // is blank, not left with the "z" of the call before.
    for (const char* bad : {"\x80", "\xC3", "\xE2\x95x", "\xFF"}) {
        EXPECT_FALSE(shots::split_row(bad, g)) << bad;
        EXPECT_EQ(g[0], " ");
    }
}

// A screen written by the console as a snapshot record comes out of the tool
// with its characters and colours.
TEST(SvgScreen, DrawsTheConsolesSnapshotRecord) {
    con::ScreenCells cells;
    cells.fill_blank();
    const char header[] = "Date";
    // Columns and rows count from 1 here, column first, so "Date" starts at x 20 in the top row.
    for (int i = 0; i < 4; ++i) cells.at(3 + i, 1) = {static_cast<uint8_t>(header[i]), 0x70};
    cells.at(1, 3) = {205, 0x0F};  // the double rule's character
    cells.cur_x = 2;
    cells.cur_y = 3;
    // The two kinds of record part ways in parsing: "wait" goes into the list and "end" into its
    // own screen, which is why one wait is expected.
    std::string records = con::snapshot_record(cells, "wait", "duewatch") +
                          con::snapshot_record(cells, "end", "duewatch");
    std::vector<con::SnapshotScreen> waits;
    con::SnapshotScreen end;
    con::parse_snapshots(records, &waits, &end);
    ASSERT_EQ(waits.size(), 1u);
    std::string svg = svg_of(waits[0]);
    // Neighbouring cells with the same background share one rectangle: four cells of 10 make the
    // width 40.
    EXPECT_TRUE(has(svg, "<rect x=\"20\" y=\"0\" width=\"40\" height=\"20\" fill=\"#AAAAAA\"/>"))
        << svg;
    EXPECT_TRUE(has(svg, "<text x=\"20 30 40 50\" y=\"15\" fill=\"#000000\">Date</text>")) << svg;
    EXPECT_TRUE(has(svg, "<text x=\"0\" y=\"55\" fill=\"#FFFFFF\">\xE2\x95\x90</text>")) << svg;
    // Column 2, row 3 is the cell at x 10, y 40, so the bar is at y 57.
    EXPECT_TRUE(has(svg, "<rect x=\"10\" y=\"57\" width=\"10\" height=\"2\"")) << svg;
}

}  // namespace
