// The pager: six entries a page, its keys and the screen it leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "checker_run.h"

namespace {

using checker_test::block;
using checker_test::Event;
using checker_test::run_checker;
using checker_test::ScratchDir;
using checker_test::show;
using checker_test::vnt;

constexpr const char* kToday = "2026-12-16";  // day 350 of a common year

const std::string kRule = [] {
    std::string s;
    for (int i = 0; i < 79; ++i) s += "\u2550";
    return s;
}();

const std::string kHelp =
    "      Press a key - PgUp, PgDn, Home, or End.  Press the Esc key to exit";

std::string entry_name(int i) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "Entry %03d", i);
    return buf;
}

// `count` (at most 20) entries due 1, 2, ... days from 16 December 2026, written in
// reverse order so that the list order comes from the sort.
void write_entries(const ScratchDir& dir, int count) {
    std::vector<Event> events;
    for (int i = count; i >= 1; --i) {
        const int day_of_year = 350 + i;  // up to 20: 5 January 2027
        const bool next_year = day_of_year > 365;
        const int month = next_year ? 1 : 12;
        const int d = next_year ? day_of_year - 365 : day_of_year - 334;
        events.push_back({entry_name(i), "note " + std::to_string(i), month, d, 0});
    }
    dir.write("duewatch.vnt", vnt(events));
}

// The number of the entry at the top of the page on screen.
int first_entry_shown(const harness::Screen& s) {
    const std::string row = s.row(5);
    int n = 0;
    return std::sscanf(row.c_str(), "  Entry %d", &n) == 1 ? n : -1;
}

void expect_page(const harness::Screen& s, int first) {
    EXPECT_EQ(s.row(4), "");
    for (int k = 0; k < 6; ++k) {
        const int row = 5 + 3 * k;
        EXPECT_EQ(s.row(row).substr(0, 11), "  " + entry_name(first + k)) << "row " << row;
        char days[8];
        std::snprintf(days, sizeof days, "%3d", first + k);
        EXPECT_EQ(s.row(row).substr(52, 3), days) << "row " << row;
        EXPECT_EQ(s.row(row + 1), "   * note " + std::to_string(first + k));
        EXPECT_EQ(s.row(row + 2), "");
    }
    EXPECT_EQ(s.row(23), "");
}

void expect_frame(const harness::Screen& s) {
    EXPECT_EQ(s.row(24), kRule);
    EXPECT_EQ(s.row(25), kHelp);
    for (int c = 1; c <= 79; ++c) EXPECT_EQ(s.at(c, 25), 0x70) << "column " << c;
    for (int c = 1; c <= 79; ++c) EXPECT_EQ(s.at(c, 24), 0x0F) << "column " << c;
}

struct PagingCase {
    int count;
    std::vector<std::string> keys;  // Esc is added as the last key
    std::vector<int> first_shown;   // at every wait, the initial one included
};

const PagingCase kPaging[] = {
    {6, {"<Home>", "<PgUp>", "<PgDn>", "<End>", "x"}, {1, 1, 1, 1, 1, 1}},
    {7, {"<PgDn>", "<End>", "<PgUp>", "<PgDn>", "<Home>"}, {1, 2, 2, 1, 2, 1}},
    {14, {"<PgDn>", "<PgDn>", "<PgUp>", "<PgUp>", "<PgUp>"}, {1, 7, 9, 3, 1, 1}},
    {20, {"<End>", "<PgUp>", "<PgUp>", "<PgUp>", "<PgUp>"}, {1, 15, 9, 3, 1, 1}},
    {20, {"<PgDn>", "<PgDn>", "<PgDn>", "<PgDn>", "<Home>"}, {1, 7, 13, 15, 15, 1}},
    {20, {"<End>", "<End>", "<PgDn>", "<Left>", "<F1>"}, {1, 15, 15, 15, 15, 15}},
    // Alt chords (Alt-X, Esc Esc as Alt-Esc) and Ctrl and Alt cursor keys are
    // keys of their own, which the pager ignores.
    {20, {"<PgDn>", "<A-x>", "<A-Esc>", "<C-PgDn>", "<C-End>", "<A-PgUp>", "<C-Home>", "<A-Home>",
          "<C-j>", "<Nul>"},
     {1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
    // Keys that arrive together: the first acts, the rest are discarded.
    {20, {"<PgDn><PgDn>", "<End><Home>", "x<PgUp>", "<Home>", "<PgDn>"}, {1, 7, 15, 15, 1, 7}},
};

TEST(Pager, PageStartsThroughTheKeys) {
    for (const PagingCase& c : kPaging) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", keys " + c.keys.front() + "...");
        ScratchDir dir;
        write_entries(dir, c.count);
        std::vector<std::string> keys = c.keys;
        keys.push_back("<Esc>");
        const harness::Result r = run_checker(dir, {"/90"}, keys, kToday);
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_EQ(r.waits.size(), c.first_shown.size()) << show(r);
        for (std::size_t i = 0; i < r.waits.size(); ++i) {
            EXPECT_EQ(first_entry_shown(r.waits[i]), c.first_shown[i]) << "wait " << i + 1;
            expect_page(r.waits[i], c.first_shown[i]);
            expect_frame(r.waits[i]);
        }
    }
}

TEST(Pager, EscRemovesRuleAndHelpAndLeavesTheContactNotice) {
    ScratchDir dir;
    write_entries(dir, 14);
    const harness::Result r = run_checker(dir, {"/90"}, {"<PgDn>", "<Esc>"}, kToday);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 2u) << show(r);
    const harness::Screen& f = r.final;
    EXPECT_EQ(block(f, 1, 3), block(r.waits[1], 1, 3));
    EXPECT_EQ(block(f, 4, 22), block(r.waits[1], 4, 22));
    EXPECT_EQ(f.row(23), kRule);
    const std::string contact = f.row(24);
    EXPECT_EQ(contact.rfind(" MOXIL", 0), 0u) << contact;
    EXPECT_LE(contact.size(), 78u);
    EXPECT_EQ(f.row(25), "");
    EXPECT_EQ(f.dump().find("Thank You"), std::string::npos);
}

TEST(Pager, BreakEndsTheRunWithStatusZero) {
    ScratchDir dir;
    write_entries(dir, 8);
    const harness::Result r = run_checker(dir, {"/90"}, {"<PgDn>", "<C-c>"}, kToday);
    EXPECT_EQ(r.exit_code, 0) << show(r);
    ASSERT_EQ(r.waits.size(), 2u) << show(r);  // no wait after the break
    EXPECT_EQ(first_entry_shown(r.waits[1]), 3);
    EXPECT_EQ(r.final.row(25), kHelp);  // ended where it stood: no restoration
}

TEST(Pager, AFullTableStopsCollectingAndLaterFilesGiveNothing) {
    ScratchDir dir;
    std::vector<Event> many;
    for (int i = 1; i <= 210; ++i) {
        // Day numbers 351.. of 2026 and on into 2027, all within /365.
        const int doy = 350 + i;
        const int next = doy - 365;
        static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
        int month = 12, day = doy - 334;
        if (next > 0)
            for (int m = 1; m <= 12; ++m)
                if (next <= before[m]) { month = m; day = next - before[m - 1]; break; }
        many.push_back({entry_name(i), "note " + std::to_string(i), month, day, 0});
    }
    dir.write("many.vnt", vnt(many));
    dir.write("later.vnt", vnt({{"Later", "due today", 12, 16, 0}}));
    dir.write("badid.vnt", "WATCHDUE data file\n");
    const harness::Result r = run_checker(dir, {"many.vnt", "later.vnt", "badid.vnt", "/365"},
                                          {"<End>", "<Esc>"}, kToday, "out.txt");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 2u) << show(r);
    EXPECT_EQ(first_entry_shown(r.waits[0]), 1);
    EXPECT_EQ(first_entry_shown(r.waits[1]), 195);
    EXPECT_EQ(r.waits[1].row(20).substr(0, 11), "  Entry 200");
    EXPECT_NE(dir.read("out.txt").find("Error reading data file (incorrect identifier)"),
              std::string::npos);
}

}  // namespace
