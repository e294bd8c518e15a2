// vnt import: exports of the shapes Google Calendar, Thunderbird, Outlook and
// Apple Calendar write, read back through the checker's reader, give the
// occurrences that Debian's python3-icalendar and
// python3-recurring-ical-events compute from the same calendar.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "eventfile/event_reader.h"
#include "eventfile/text_source.h"
#include "console/cp437.h"
#include "harness/files.h"
#include "vnt/ical_import.h"
#include "vnt/libical_use.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

using namespace std::chrono;

std::string utf8(std::string_view cp437) {
    std::string out;
    for (const char c : cp437) con::append_utf8(out, con::cp437_to_unicode(static_cast<uint8_t>(c)));
    return out;
}

class Collect : public eventfile::OccurrenceSink {
public:
    std::vector<Event> got;
    bool full() const override { return false; }
    void take(const eventfile::Occurrence& e) override {
        got.push_back({utf8(e.name()), utf8(e.note()), e.month, e.day, e.year});
    }
};

// The entries of an event data file, as the checker reads them.
std::vector<Event> entries_of(const std::string& vnt_text) {
    eventfile::TextSource src(vnt_text);
    eventfile::LineReader in(src);
    EXPECT_TRUE(eventfile::identifier_ok(in));
    Collect c;
    eventfile::read_blocks(in, c);
    return c.got;
}

// The occurrences an event data file gives from `from` to `to`, as
// "date<TAB>name<TAB>note" lines: each dated entry on its date, each entry of
// year 0 on its day in every year of the range.
std::multiset<std::string> occurrences_of(const std::string& vnt_text, year_month_day from, year_month_day to) {
    std::multiset<std::string> out;
    const auto line = [](year_month_day d, const Event& e) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                      static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
        return std::string(buf) + "\t" + e.name + "\t" + e.note;
    };
    for (const Event& e : entries_of(vnt_text)) {
        const auto m = month(static_cast<unsigned>(e.month));
        const auto d = day(static_cast<unsigned>(e.day));
        if (e.year != 0) {
            out.insert(line(year_month_day{year(e.year), m, d}, e));
            continue;
        }
        for (int y = static_cast<int>(from.year()); y <= static_cast<int>(to.year()); ++y) {
            const year_month_day date{year(y), m, d};
            if (date.ok() && date >= from && date <= to) out.insert(line(date, e));
        }
    }
    return out;
}

std::multiset<std::string> python_lines(const std::string& ics, const std::string& from, const std::string& to,
                                        const std::string& zone = "") {
    std::vector<std::string> args = {ics, "range", from, to};
    if (!zone.empty()) args.push_back(zone);
    const std::string text = ics_occurrences(args);
    std::multiset<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        out.insert(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

year_month_day ymd(const std::string& iso) {
    return year_month_day{year(std::stoi(iso.substr(0, 4))), month(static_cast<unsigned>(std::stoi(iso.substr(5, 2)))),
                          day(static_cast<unsigned>(std::stoi(iso.substr(8, 2))))};
}

// The VTIMEZONE of the Google fixture.
std::string google_zone() {
    const std::string ics = harness::read_file(calendar_path("google.ics"));
    const std::size_t from = ics.find("BEGIN:VTIMEZONE"), to = ics.find("END:VTIMEZONE\r\n") + 15;
    return ics.substr(from, to - from);
}

// Each occurrence dated in the viewer's zone, as a calendar program shows
// it: the same calendar seen from three zones.
TEST(VntImport, TheFourCalendarsAgreeWithTheIndependentReader) {
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* zone;
        std::string summary;
    } cases[] = {
        {"google.ics", "2026-01-01", "2026-12-31", "Europe/Berlin",
         "vnt: 4 events read, 13 occurrences written in 6 blocks (1 event as every year); left out: "
         "1 cancelled; 1 text cut to fit\n"},
        {"google.ics", "2026-02-10", "2027-02-10", "America/New_York", ""},
        {"google.ics", "2026-01-01", "2026-12-31", "Asia/Tokyo", ""},
        {"thunderbird.ics", "2026-01-01", "2026-12-31", "America/New_York",
         "vnt: 4 events read, 9 occurrences written in 4 blocks; left out: 1 to-do\n"},
        {"thunderbird.ics", "2026-03-01", "2026-04-10", "Europe/Berlin", ""},
        {"outlook.ics", "2026-01-01", "2026-12-31", "Europe/Berlin",
         "vnt: 3 events read, 8 occurrences written in 2 blocks; left out: 2 cancelled; 1 text cut to fit\n"},
        {"outlook.ics", "2026-06-01", "2028-06-01", "Asia/Tokyo", ""},
        {"apple.ics", "2026-01-01", "2026-12-31", "Europe/London",
         "vnt: 3 events read, 14 occurrences written in 4 blocks; left out: 1 journal entry; 1 text cut to fit\n"},
        {"apple.ics", "2029-01-01", "2031-01-01", "America/New_York", ""},
    };
    for (const auto& c : cases) {
        Scratch dir;
        const std::string ics = calendar_path(c.file);
        const Outcome r = vnt({"import", "--from", c.from, "--to", c.to, "-o", "out.vnt", ics}, dir.root().string(), "",
                              {{"TZ", c.zone}});
        ASSERT_EQ(r.status, 0) << r.err;
        if (!c.summary.empty()) {
            EXPECT_EQ(r.err, c.summary) << c.file;
        }
        const std::string written = dir.read("out.vnt");
        EXPECT_EQ(occurrences_of(written, ymd(c.from), ymd(c.to)), python_lines(ics, c.from, c.to, c.zone))
            << c.file << " " << c.from << " to " << c.to << " in " << c.zone;
        // --zone says the same as TZ.
        EXPECT_EQ(vnt({"import", "--from", c.from, "--to", c.to, "--zone", c.zone, ics}, dir.root().string(), "",
                      {{"TZ", "UTC"}}).out,
                  written);
        // CR LF throughout, identifier first, end marker last, and nothing for check to say.
        EXPECT_EQ(written.rfind("WATCHDUE data file\r\n", 0), 0u);
        EXPECT_EQ(written.substr(written.size() - 9), "**END**\r\n");
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), std::count(written.begin(), written.end(), '\r'));
        const Outcome checked = vnt({"check", "--date", c.from, "out.vnt"}, dir.root().string());
        EXPECT_EQ(checked.status, 0) << checked.out;
    }
    // --zone event keeps each time in its own zone, as the independent
    // reader dates it without a zone.
    for (const char* file : {"google.ics", "thunderbird.ics", "outlook.ics", "apple.ics"}) {
        const std::string ics = calendar_path(file);
        const Outcome r = vnt({"import", "--from", "2026-01-01", "--to", "2026-12-31", "--zone", "event", ics}, "", "",
                              {{"TZ", "Pacific/Kiritimati"}});
        EXPECT_EQ(occurrences_of(r.out, ymd("2026-01-01"), ymd("2026-12-31")), python_lines(ics, "2026-01-01", "2026-12-31"))
            << file;
    }
}

TEST(VntImport, YearlyEventsBecomeOneEntryForEveryYear) {
    // Anna's birthday recurs yearly from 1980: year 0. Grandma's ends in 2030,
    // so over a range past its end it is dated.
    Scratch dir;
    const Outcome google = vnt({"import", "--from", "2026-01-01", calendar_path("google.ics")}, dir.root().string());
    EXPECT_NE(google.out.find("Anna's birthday\r\nAnna, 46 this year; bring cake\r\n6\r\n12\r\n0\r\n-\r\n"),
              std::string::npos);
    const Outcome apple = vnt({"import", "--from", "2029-01-01", "--to", "2031-01-01", calendar_path("apple.ics")},
                              dir.root().string());
    EXPECT_NE(apple.out.find("9\r\n23\r\n2029\r\n"), std::string::npos) << apple.out;
    EXPECT_EQ(apple.out.find("9\r\n23\r\n0\r\n"), std::string::npos);
}

// A yearly event on 29 February comes in leap years only: dated entries, those
// of the independent reader, never one of year 0, which the checker would show
// every year (on 1 March in common years). Its neighbour on 28 February is one
// entry for every year.
TEST(VntImport, AYearlyLeapDayIsDatedInLeapYearsOnly) {
    const std::string ics = calendar_path("leap_day.ics");
    const struct {
        const char* from;
        const char* to;
        int leap_days;
    } ranges[] = {{"2027-06-01", "2028-05-31", 1}, {"2026-01-01", "2032-12-31", 2}, {"2029-01-01", "2031-12-31", 0}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(std::string(range.from) + " to " + range.to);
        Scratch dir;
        const Outcome r = vnt({"import", "--from", range.from, "--to", range.to, "-o", "out.vnt", ics},
                              dir.root().string());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string written = dir.read("out.vnt");
        EXPECT_EQ(occurrences_of(written, ymd(range.from), ymd(range.to)), python_lines(ics, range.from, range.to));
        int leap_days = 0, every_year = 0;
        for (const Event& e : entries_of(written)) {
            if (e.name == "Leap-day birthday") {
                ++leap_days;
                EXPECT_EQ(e.month * 100 + e.day, 229) << e.year;
                EXPECT_NE(e.year, 0) << "an entry of year 0, every year:\n" << written;
            } else {
                every_year += e.month == 2 && e.day == 28 && e.year == 0;
            }
        }
        EXPECT_EQ(leap_days, range.leap_days) << written;
        EXPECT_EQ(every_year, 1) << written;
    }
}

TEST(VntImport, TextsLongRecurrencesAndStandardInput) {
    // A daily event of 20 occurrences: blocks of nine under one name.
    std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:test\r\nBEGIN:VEVENT\r\nUID:d\r\n"
                      "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260301\r\nRRULE:FREQ=DAILY;COUNT=20\r\n"
                      "DESCRIPTION:\\nsecond line\r\nLOCATION:Hall\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:e\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260302\r\n"
                      "SUMMARY:**END** of the term\r\nDESCRIPTION:-5 degrees\\, bring\\tgloves\r\nEND:VEVENT\r\n"
                      "END:VCALENDAR\r\n";
    const Outcome r = vnt({"import", "--from", "2026-01-01", "-"}, "", ics);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "vnt: 2 events read, 21 occurrences written in 4 blocks\n");
    const std::string block9 = [] {
        std::string s = "(no title)\r\n";
        for (int d = 1; d <= 9; ++d) s += "Hall\r\n3\r\n" + std::to_string(d) + "\r\n2026\r\n";
        return s;
    }();
    EXPECT_EQ(r.out.rfind("WATCHDUE data file\r\n" + block9 + "(no title)\r\nHall\r\n3\r\n10\r\n2026\r\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Hall\r\n3\r\n20\r\n2026\r\n-\r\n**END ** of the term\r\n -5 degrees, bring gloves\r\n3\r\n2\r\n2026\r\n-\r\n**END**\r\n"),
              std::string::npos)
        << r.out;
    // A day that does not exist (libical takes "20260300" as written) is no
    // start: that event is left out (found by the fuzz target).
    const std::string no_day = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:z\r\n"
                               "DTSTART;VALUE=DATE:20260300\r\nSUMMARY:Nowhere\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const Outcome none = vnt({"import", "--from", "2026-01-01", "-"}, "", no_day);
    EXPECT_EQ(none.out, "WATCHDUE data file\r\n**END**\r\n");
    EXPECT_EQ(none.err, "vnt: 1 event read, 0 occurrences written in 0 blocks; left out: 1 event without a start date\n");
    // An event of the year 4052 in a time zone is passed over without
    // working through the zone's 2,000 years (found by the fuzz target).
    const std::string far = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + std::string(google_zone()) +
                            "BEGIN:VEVENT\r\nUID:f\r\nDTSTART;TZID=Europe/Berlin:40520618T093000\r\n"
                            "SUMMARY:Far\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    EXPECT_EQ(vnt({"import", "--from", "2026-01-01", "-"}, "", far).err,
              "vnt: 1 event read, 0 occurrences written in 0 blocks; left out: 1 event outside "
              "2026-01-01 to 2027-01-01\n");
    // Not a calendar at all.
    const Outcome bad = vnt({"import", "-"}, "", "hello\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("vnt: standard input: not an iCalendar file"), std::string::npos) << bad.err;
}

TEST(VntImport, ARuleOfEverySecondIsCutAtTheStepLimit) {
    const std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:s\r\n"
                            "DTSTART:20260101T000000Z\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Tick\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n";
    vnt::ImportOptions o;
    o.from = ymd("2026-01-01");
    o.to = ymd("2026-12-31");
    o.max_steps = 1000;
    o.dating = vnt::ImportOptions::Dating::kEvent;  // the seconds of 1 January in UTC, wherever the test runs
    std::string out, why;
    vnt::ImportSummary summary;
    const vnt::LibicalUse libical;
    ASSERT_TRUE(vnt::import_calendar(ics, o, out, summary, why));
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.occurrences, 1000);
    EXPECT_NE(vnt::summary_text(summary, o).find("; recurrences cut after 1000 steps"), std::string::npos);
}

}  // namespace
}  // namespace vnt_test
