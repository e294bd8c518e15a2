// vnt list: the text and JSON forms, and the same occurrences in the same
// order as the checker's screens, page by page, on random files and dates.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "eventfile/calendar.h"
#include "console/cp437.h"
#include "harness/headless.h"
#include "json_lines.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

// The day counts follow the calendar: from January 5 to March 14, 2027 is 26 + 28 + 14 = 68 days.
// February 30 runs over into March 2, 56 days away, and an entry with year 0 still comes up in
// 2027.
TEST(VntList, TextAndJson) {
    Scratch dir;
    dir.write("a.vnt", vnt_file({{"Dentist", "Check-up, \"bring\" X-rays", 3, 14, 2027},
                                 {"Birthday", "", 1, 5, 0},
                                 {"Caf\x82 \x9B", "Tab\there", 2, 30, 0}}));
    const Outcome text = vnt({"list", "--date", "2027-01-05", "--days", "90", "a.vnt"}, dir.root().string());
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "2027-01-05  today  Birthday\n"
              "2027-03-02     56  Caf\xC3\xA9 \xC2\xA2: Tab\xE2\x97\x8Bhere\n"
              "2027-03-14     68  Dentist: Check-up, \"bring\" X-rays\n");
    // The 60-day window leaves out the Dentist entry at 68 days. The short options are given once
    // joined to their value and once apart from it.
    const Outcome json = vnt({"list", "--json", "-d2027-01-05", "-w", "60", "a.vnt"}, dir.root().string());
    EXPECT_EQ(json.out,
              "[\n"
              "{\"name\": \"Birthday\", \"note\": \"\", \"date\": \"2027-01-05\", \"days\": 0, \"file\": \"a.vnt\"},\n"
              "{\"name\": \"Caf\xC3\xA9 \xC2\xA2\", \"note\": \"Tab\xE2\x97\x8Bhere\", \"date\": \"2027-03-02\", \"days\": 56, \"file\": \"a.vnt\"}\n"
              "]\n");
    // A window of 0 days holds the date alone, and nothing is due on January 6.
    EXPECT_EQ(vnt({"list", "--json", "--date", "2027-01-06", "--days", "0", "a.vnt"}, dir.root().string()).out, "[]\n");
}

TEST(VntList, NotesWhereTheCheckerWouldShowLessOrSortOtherwise) {
    std::vector<Event> events;
    // Days stop at 28, so each date exists in every month. Entries 84 apart share a date (the
    // least common multiple of 12 and 28), which puts 71 or 72 on each date used and so tests
    // ties. None falls on June 1, the day at both ends of the window: that month needs an odd i,
    // that day an even one.
    for (int i = 0; i < 6000; ++i) events.push_back({"E" + std::to_string(i), "", 1 + i % 12, 1 + i % 28, 0});
    Scratch dir;
    dir.write("many.vnt", vnt_file(events));
    const Outcome r = vnt({"list", "--days", "365", "--date", "2026-06-01", "many.vnt"}, dir.root().string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6000);
    EXPECT_NE(r.err.find("vnt: note: more than 5000 occurrences, listed soonest first"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vnt: note: 6000 occurrences are due; the checker shows only the first 200"),
              std::string::npos);
    // Soonest first, file order among equals.
    std::string last_date;
    int last_index = -1;
    for (std::size_t from = 0; from < r.out.size();) {
        const std::size_t end = r.out.find('\n', from);
        const std::string line = r.out.substr(from, end - from);
        // Dates written year first compare rightly as plain strings.
        const std::string date = line.substr(0, 10);
        // The name is E and the entry's place in the file, with no note after it, so this number
        // shows the file order.
        const int index = std::stoi(line.substr(line.find(" E") + 2));
        EXPECT_TRUE(date > last_date || (date == last_date && index > last_index)) << line;
        last_date = date;
        last_index = index;
        from = end + 1;
    }
    std::vector<std::string> six(6, "a.vnt");
    dir.write("a.vnt", vnt_file({{"A", "", 6, 1, 0}}));
    // The same file given six times is enough to pass the limit of five.
    EXPECT_NE(vnt([&] { auto a = six; a.insert(a.begin(), "list"); return a; }(), dir.root().string())
                  .err.find("vnt: note: the checker reads at most five files"),
              std::string::npos);
}

// ---- Against the checker's screens ----------------------------------------

// A row of the due list as the checker writes it (cells as UTF-8).
std::string glyphs(const std::string& cp437) {
    std::string out;
    for (const char c : cp437) {
        if (c == '\0') break;
        // Where char is signed, byte 0x82 holds -126; the cast makes it 130 again.
        con::append_utf8(out, con::cp437_to_unicode(static_cast<uint8_t>(c)));
    }
    return out;
}

// Pads before converting, while one byte is still one cell: in UTF-8 the byte 0x82 becomes two,
// and the padding would come out short. A text longer than the width is not cut.
std::string padded(const std::string& cp437, std::size_t width) {
    std::string s = cp437.substr(0, cp437.find('\0'));
    if (s.size() < width) s += std::string(width - s.size(), ' ');
    return glyphs(s);
}

// Expected rows are compared without trailing blanks; an empty note leaves just "   *" of its row.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Random files: blocks of 0 to 9 entries with texts of CP437 bytes, dates
// of every kind the checker takes (odd days and months, years around today,
// two-digit ones) and many on the same days, so ties are sorted too.
std::string random_text(std::mt19937& rng, std::size_t most) {
    // No CR, LF or asterisk is among these, so a text cannot break its line or pass for the
    // **END** mark.
    static const std::string kBytes =
        "abcdefghij KLMNOP 0123456789-,.;'\"\x80\x82\x9B\xE1\xB0\xCD\xFF\x01\x1A\x7F\x09";
    std::string s;
    // The remainder is taken from mt19937 itself, whose sequence the standard fixes, so a seed
    // gives the same texts with any library. Length 0 is possible, for empty names and notes.
    const std::size_t n = rng() % (most + 1);
    for (std::size_t i = 0; i < n; ++i) s += kBytes[rng() % kBytes.size()];
    return s;
}

// Returns the file's text and appends its entries to all, which gathers them over the files of a
// run so that a screen row can be traced back to its entry.
std::string random_file(std::mt19937& rng, int year, std::vector<Event>& all) {
    std::string s = "WATCHDUE data file\r\n";
    const int blocks = static_cast<int>(rng() % 12);
    for (int b = 0; b < blocks; ++b) {
        const std::string name = random_text(rng, 40);
        s += name + "\r\n";
        const int n = static_cast<int>(rng() % 10);
        for (int i = 0; i < n; ++i) {
            std::string note = random_text(rng, 50);
            // A line with a dash closes a block below, so a note must not begin with one.
            if (!note.empty() && note[0] == '-') note[0] = '+';
            // One draw decides both fields, so at most one is odd: 0 gives a month from 0 to 13, 1
            // a day from 0 to 39. Otherwise the day is 1, 8, 15 or 22, few enough for entries to
            // fall together.
            const int pick = static_cast<int>(rng() % 10);
            const int month = pick == 0 ? static_cast<int>(rng() % 14) : 1 + static_cast<int>(rng() % 12);
            const int day = pick == 1 ? static_cast<int>(rng() % 40) : 1 + static_cast<int>(rng() % 4) * 7;
            const int years[] = {0, 0, 0, year, year + 1, year - 1, 91};
            const int y = years[rng() % 7];
            s += note + "\r\n" + std::to_string(month) + "\r\n" + std::to_string(day) + "\r\n" +
                 std::to_string(y) + "\r\n";
            all.push_back({name, note, month, day, y});
        }
        // A block of nine entries is full and ends without the dash line.
        if (n < 9) s += "-\r\n";
    }
    return s + "**END**\r\n";
}

// The entry rows of a checker screen, name row then note row.
std::vector<std::string> entry_rows(const harness::Screen& s, int first, int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(s.row(first + 3 * i));
        rows.push_back(s.row(first + 3 * i + 1));
    }
    return rows;
}

TEST(VntList, AgreesWithTheCheckersScreensOnRandomFilesAndDates) {
    std::mt19937 rng(20261224);
    // Mostly year ends and the days around a leap day; 2100 has no February 29, 2000 has one. Over
    // 24 runs each date comes up two or three times.
    const char* const dates[] = {"2026-12-31", "2028-12-31", "2027-01-01", "2028-02-28", "2028-02-29",
                                 "2027-03-01", "2026-06-15", "2100-03-01", "2000-12-31"};
    int compared = 0, entries = 0, paged = 0;
    for (int run = 0; run < 24; ++run) {
        Scratch dir;
        const std::string date = dates[run % 9];
        const int year = std::stoi(date.substr(0, 4));
        std::vector<Event> all;
        std::vector<std::string> files;
        const int count = 1 + static_cast<int>(rng() % 5);
        for (int f = 0; f < count; ++f) {
            files.push_back("F" + std::to_string(f) + ".VNT");
            dir.write(files.back(), random_file(rng, year, all));
        }
        const int days = run % 4 == 0 ? 365 : static_cast<int>(rng() % 366);
        std::vector<std::string> args = {"list", "--json", "--date", date, "--days", std::to_string(days)};
        args.insert(args.end(), files.begin(), files.end());
        const Outcome listed = vnt(args, dir.root().string());
        ASSERT_EQ(listed.status, 0) << listed.err;
        const std::vector<ListedObject> objects = listed_objects(listed.out);
        const int n = static_cast<int>(objects.size());
        if (n > 200) continue;  // the checker shows only 200 of them

        // The checker, paged to the end: PgDn until the last page.
        std::vector<std::string> keys;
        int start = 0;
        // A page holds six entries and the last one is always full, starting at n - 6. With n = 14
        // the pages start at 0, 6 and 8, which takes two PgDn.
        while (n > 6 && start < n - 6) {
            keys.push_back("<PgDn>");
            start = start < n - 12 ? start + 6 : n - 6;
        }
        // The list of six or more is left with Esc, the shorter one with Enter.
        keys.push_back(n >= 6 ? "<Esc>" : "<Enter>");
        harness::Options o;
        o.args = files;
        o.args.push_back("/" + std::to_string(days));
        o.keys = keys;
        o.cwd = dir.root().string();
        o.date = date;
        const harness::Result r = harness::run(harness::program_path("duewatch"), o);
        // Each key must have its screen, or the pages below would be read with the wrong starting
        // entry.
        ASSERT_EQ(r.waits.size(), keys.size()) << r.err;

        // What the screens show, in list order.
        std::vector<std::string> shown;
        if (n == 0) {
            EXPECT_NE(r.waits[0].row(4).find("No events found"), std::string::npos);
        } else if (n <= 5) {
            shown = entry_rows(r.waits[0], 4, n);
        } else {
            start = 0;
            for (std::size_t w = 0; w < r.waits.size(); ++w) {
                const auto page = entry_rows(r.waits[w], 5, 6);
                // The last page can overlap the one before, so entries already taken are skipped.
                // With n = 14 it starts at 8 while 12 are held: its first four are passed over and
                // entries 12 and 13 added.
                for (int i = 0; i < 6; ++i)
                    if (start + i >= static_cast<int>(shown.size()) / 2) {
                        shown.push_back(page[2 * static_cast<std::size_t>(i)]);
                        shown.push_back(page[2 * static_cast<std::size_t>(i) + 1]);
                    }
                start = start < n - 12 ? start + 6 : n - 6;
            }
        }
        // Two rows an entry; the loop below indexes by this, so a mismatch has to end the test
        // here.
        ASSERT_EQ(static_cast<int>(shown.size()), 2 * n) << listed.out;

        // vnt's objects, written as the checker's rows: the entry is found by
        // its texts to give the month, day and year columns.
        for (int i = 0; i < n; ++i) {
            const ListedObject& object = objects[static_cast<std::size_t>(i)];
            bool found = false;
            // Month, day and year are taken as written in the file: February 30 stays 2/30 on the
            // screen, while the object carries the date it falls on.
            for (const Event& e : all) {
                char tail[64];
                if (object.days == 0)
                    std::snprintf(tail, sizeof tail, "         TODAY       %2d/%2d", e.month, e.day);
                else
                    std::snprintf(tail, sizeof tail, "          %3d        %2d/%2d", object.days, e.month, e.day);
                std::string row = "  " + padded(e.name, 40) + tail;
                if (e.year != 0) row += "/" + std::to_string(e.year);
                const std::string note = rtrim("   * " + padded(e.note, 60));
                if (rtrim(row) == shown[2 * static_cast<std::size_t>(i)] &&
                    note == shown[2 * static_cast<std::size_t>(i) + 1]) {
                    // The rows tie the entry to the screen; comparing the untrimmed texts then
                    // ties it to the object.
                    found = object.name == glyphs(e.name) && object.note == glyphs(e.note);
                    break;
                }
            }
            EXPECT_TRUE(found) << "entry " << i << ": " << object.name << ": " << object.note << "\nscreen: " << shown[2 * static_cast<std::size_t>(i)];
        }
        ++compared;
        entries += n;
        paged += n > 6 ? 1 : 0;
    }
    // Runs with over 200 entries are skipped, so these floors keep the test from passing on too
    // few comparisons, entries or paged lists.
    EXPECT_GE(compared, 20);
    EXPECT_GE(entries, 400);
    EXPECT_GE(paged, 10);
}

}  // namespace
}  // namespace vnt_test
