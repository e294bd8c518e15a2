// The checker's screens: title, straight list, no events, no data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker_run.h"

namespace {

using checker_test::block;
using checker_test::cols;
using checker_test::Event;
using checker_test::run_checker;
using checker_test::ScratchDir;
using checker_test::show;
using checker_test::vnt;

// The rule is 79 columns wide but 237 bytes long, since U+2550 takes three bytes in UTF-8. Compare
// it as a whole row and not by its size.
const std::string kRule = [] {
    std::string s;
    for (int i = 0; i < 79; ++i) s += "\u2550";
    return s;
}();

// Fills with blanks up to n bytes and never cuts, so a longer text pushes what follows it to the
// right. Bytes equal columns only for ASCII text.
std::string pad(const std::string& s, std::size_t n) {
    return s.size() < n ? s + std::string(n - s.size(), ' ') : s;
}

// Both end columns are included and count from 1. The row comes first here, while Screen::at takes
// the column first.
void expect_attr(const harness::Screen& s, int row, int first, int last, uint8_t attr) {
    for (int c = first; c <= last; ++c)
        EXPECT_EQ(s.at(c, row), attr) << "column " << c << " row " << row;
}

// Takes the row of the thanks line; the contact line must follow directly, with a blank row after
// it. Only the contact line's start and its length are fixed, so its wording can change without
// breaking these tests.
void expect_closing_notices(const harness::Screen& s, int row) {
    EXPECT_EQ(s.row(row), " Thank You for using MOXIL Company Products!");
    const std::string contact = s.row(row + 1);
    EXPECT_EQ(contact.rfind(" MOXIL", 0), 0u) << contact;
    EXPECT_NE(contact[1], ' ');
    EXPECT_LE(contact.size(), 78u);
    EXPECT_EQ(s.row(row + 2), "");
}

TEST(TitleScreen, HeaderColumnHeaderAndRule) {
    // The dates cover blank padding and leap years: 5 March 2027 is 31 + 28 + 5 = 64, padded to
    // three places, while 1 March 2028 is 31 + 29 + 1 = 61 because of 29 February.
    const struct {
        const char* date;
        const char* header_tail;
    } cases[] = {
        {"2026-12-16", "  Date: 12/16/2026    Day of year: 350"},
        {"2027-03-05", "  Date:  3/ 5/2027    Day of year:  64"},
        {"2028-03-01", "  Date:  3/ 1/2028    Day of year:  61"},
        {"2028-12-31", "  Date: 12/31/2028    Day of year: 366"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        ScratchDir dir;
        // A data file without events is enough to get the title, and the run still waits for one
        // key.
        dir.write("duewatch.vnt", vnt({}));
        const harness::Result r = run_checker(dir, {}, {"x"}, c.date);
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_EQ(r.waits.size(), 1u) << show(r);
        const harness::Screen& s = r.waits[0];
        EXPECT_EQ(s.row(1), pad(" DUEWATCH - Duewatcher by MOXIL", 40) + c.header_tail);
        // The header text ends at column 78 (40 + 38), but its bar must reach column 79, so the
        // attributes are checked apart from the text.
        expect_attr(s, 1, 1, 79, 0x70);
        EXPECT_EQ(s.row(2),
                  "  Event                                        Days Remaining    Date");
        expect_attr(s, 2, 1, 69, 0x0F);
        EXPECT_EQ(s.row(3), kRule);
        expect_attr(s, 3, 1, 79, 0x0F);
    }
}

// The name row of an entry: name, days remaining or TODAY, date.
std::string name_row(const std::string& name, int remaining, int month, int day, int year = 0) {
    char buf[120];
    // Both formats put 21 characters before the month, so the date starts at column 64 either way.
    // The number fills columns 53 to 55, and TODAY fills 52 to 56.
    if (remaining == 0)
        std::snprintf(buf, sizeof buf, "         TODAY       %2d/%2d", month, day);
    else
        std::snprintf(buf, sizeof buf, "          %3d        %2d/%2d", remaining, month, day);
    std::string row = "  " + pad(name, 40) + buf;
    // Year 0 stands for an event without a year, whose row ends after the day. Otherwise the year
    // fills columns 70 to 73.
    if (year != 0) row += "/" + std::to_string(year);
    return row;
}

TEST(StraightList, OneEntryThenPromptThenClosingNotices) {
    ScratchDir dir;
    dir.write("duewatch.vnt", vnt({{"Dentist", "Dr. Alvarez, 9:30 am", 12, 20, 0}}));
    const harness::Result r = run_checker(dir, {}, {"x"}, "2026-12-16");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 1u) << show(r);

    const harness::Screen& w = r.waits[0];
    // An entry takes three rows: name, note and a blank. One more blank row comes before the
    // prompt, so a single entry at row 4 puts the prompt at row 8.
    EXPECT_EQ(block(w, 4, 8), name_row("Dentist", 4, 12, 20) +
                                "\n   * Dr. Alvarez, 9:30 am\n\n\n Press any key to continue ...");
    EXPECT_EQ(cols(w, 4, 3, 42), pad("Dentist", 40));
    EXPECT_EQ(cols(w, 4, 53, 55), "  4");
    EXPECT_EQ(cols(w, 4, 64, 68), "12/20");
    EXPECT_EQ(cols(w, 5, 4, 6), "* D");
    expect_attr(w, 4, 1, 68, 0x0F);
    EXPECT_EQ(block(w, 9, 25), "");

    const harness::Screen& f = r.final;
    EXPECT_EQ(block(f, 1, 3), block(w, 1, 3));
    // The entry stays on screen after the key. Only the prompt at row 8 goes, and the thanks line
    // takes its place.
    EXPECT_EQ(block(f, 4, 7), block(w, 4, 7));
    expect_closing_notices(f, 8);
}

// Five entries still print as one list with a single wait. They come from two files, out of date
// order, so the expected order shows that the files are merged before sorting. Dates past the year
// end count on: 14 January is 15 + 14 = 29 days from 16 December, just inside /30. An empty note
// still takes its row, with the bare asterisk.
TEST(StraightList, FiveEntriesSortedWithTodayAndYears) {
    ScratchDir dir;
    dir.write("a.vnt", vnt({{"Car tax", "Form V11", 12, 31, 0},
                            {"Boiler service", "Call Miller Heating", 1, 5, 2027},
                            {"Equinox party", "", 1, 14, 0}}));
    dir.write("b.vnt", vnt({{"Anniversary", "Book dinner", 12, 16, 2026},
                            {"Dog licence", "Town hall", 12, 17, 0}}));
    const harness::Result r = run_checker(dir, {"a.vnt", "b.vnt", "/30"}, {"<Enter>"}, "2026-12-16");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 1u) << show(r);

    const harness::Screen& w = r.waits[0];
    const std::vector<std::string> expected = {
        name_row("Anniversary", 0, 12, 16, 2026),   "   * Book dinner",         "",
        name_row("Dog licence", 1, 12, 17),          "   * Town hall",           "",
        name_row("Car tax", 15, 12, 31),             "   * Form V11",            "",
        name_row("Boiler service", 20, 1, 5, 2027),  "   * Call Miller Heating", "",
        name_row("Equinox party", 29, 1, 14),        "   *",                     "",
        "",
        " Press any key to continue ...",
    };
    // Five entries of three rows fill rows 4 to 18, so row 19 is blank and the prompt is at row
    // 20.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(w.row(static_cast<int>(4 + i)), expected[i]) << "row " << 4 + i;
    EXPECT_EQ(cols(w, 4, 52, 56), "TODAY");
    EXPECT_EQ(cols(w, 13, 70, 73), "2027");

    // The prompt's row is deleted; the notices start there.
    const harness::Screen& f = r.final;
    EXPECT_EQ(block(f, 4, 19), block(w, 4, 19));
    expect_closing_notices(f, 20);
    EXPECT_EQ(block(f, 22, 25), "");
}

// On day 366 of a leap year, 31 December must count as today and 1 January as one day away. Months
// 13 and -1 give no entry and no message: a third entry would start at row 10, which has to be
// blank, with the prompt right below.
TEST(StraightList, LeapYearEndAndDroppedMonths) {
    ScratchDir dir;
    dir.write("duewatch.vnt", vnt({{"New Year", "", 1, 1, 0},
                                   {"Hogmanay", "", 12, 31, 0},
                                   {"Month thirteen", "", 13, 1, 0},
                                   {"Month minus one", "", -1, 1, 0}}));
    const harness::Result r = run_checker(dir, {"duewatch.vnt"}, {"x"}, "2028-12-31");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 1u) << show(r);
    const harness::Screen& w = r.waits[0];
    EXPECT_EQ(w.row(4), name_row("Hogmanay", 0, 12, 31));
    EXPECT_EQ(w.row(7), name_row("New Year", 1, 1, 1));
    EXPECT_EQ(w.row(10), "");
    EXPECT_EQ(w.row(11), " Press any key to continue ...");
}

// 1 June is 15 + 152 = 167 days from 16 December, well outside the 30 days asked for, so the file
// is read but nothing is listed.
TEST(NoEvents, MessagePromptAndClosingNotices) {
    ScratchDir dir;
    dir.write("duewatch.vnt", vnt({{"Far away", "", 6, 1, 0}}));
    const harness::Result r = run_checker(dir, {"/30"}, {"q"}, "2026-12-16");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 1u) << show(r);
    EXPECT_EQ(block(r.waits[0], 4, 25),
              "  No events found within 30 days\n\n Press any key to continue ...");
    const harness::Screen& f = r.final;
    EXPECT_EQ(block(f, 1, 3), block(r.waits[0], 1, 3));
    EXPECT_EQ(f.row(4), "  No events found within 30 days");
    EXPECT_EQ(block(f, 5, 6), "");
    // The prompt was at row 6, yet the notices start at row 7. Here the prompt's row is left
    // blank, unlike in the straight list, where the notices take it over.
    expect_closing_notices(f, 7);
}

// With no file found, neither the title nor the closing notices appear. The key blanks the prompt
// at row 6 and leaves the cursor on row 7, below it, while the error message stays.
TEST(NoDataFile, MessageAndPromptBlanked) {
    ScratchDir dir;
    const harness::Result r = run_checker(dir, {}, {"x"}, "2026-12-16");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 1u) << show(r);
    EXPECT_EQ(block(r.waits[0], 1, 25),
              "\n\n\nDUEWATCH Error - could not locate any data files\n\nPress any key to continue");
    EXPECT_EQ(block(r.final, 1, 25), "\n\n\nDUEWATCH Error - could not locate any data files");
    EXPECT_EQ(r.final.cur_y, 7);
}

// Each missing name gets a row of its own, spelled as it was given, backslash included. Those two
// rows move the general error down from row 4 to row 6 and the prompt from row 6 to row 8.
TEST(NoDataFile, LocatingMessagesForMissingNames) {
    ScratchDir dir;
    const harness::Result r = run_checker(dir, {"missing.vnt", "gone\\away.vnt"}, {"x"}, "2026-12-16");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 1u) << show(r);
    EXPECT_EQ(block(r.waits[0], 1, 8),
              "\nDUEWATCH Error locating missing.vnt\nDUEWATCH Error locating gone\\away.vnt\n\n"
              "\nDUEWATCH Error - could not locate any data files\n\nPress any key to continue");
}

}  // namespace
