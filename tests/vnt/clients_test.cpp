// vnt export read by the calendar programs people use: khal (which reads the
// export's vdir as it is) and calcurse (which imports the .ics file), each
// asked for fifty years of occurrences. For every kind of entry a client
// reads, it shows from each today of those years within the next 364 days
// exactly what vnt list --days 364 gives; where a client does not read a
// form, or not for so long, the test says which and how it reads it
// instead, so that the manual page's table stays true.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "checker_window.h"
#include "harness/files.h"
#include "vnt/text.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

using namespace std::chrono;

constexpr int kFirstYear = 2026, kLastYear = 2075;

struct Kind {
    Event entry;
    const char* form;       // as vnt(1) names it
    bool calcurse_reads;
};

// Every kind of entry: real dates and dates the checker counts on or back,
// for every year and dated, with code page 437 texts.
const Kind kKinds[] = {
    {{"Anna's birthday", "Cake", 6, 2, 0}, "RRULE:FREQ=YEARLY", true},
    {{"New year", "", 1, 1, 0}, "RRULE:FREQ=YEARLY", true},
    {{"Year's end", "", 12, 31, 0}, "RRULE:FREQ=YEARLY", true},
    {{"Caf\x82 \x9B", "\xC9\xCD\xBB box", 4, 31, 0}, "RRULE:FREQ=YEARLY (1 May)", true},
    {{"June 31", "", 6, 31, 0}, "RRULE:FREQ=YEARLY (1 July)", true},
    {{"Month 0", "", 0, 15, 0}, "RRULE:FREQ=YEARLY (15 January)", true},
    {{"January 45", "", 1, 45, 0}, "RRULE:FREQ=YEARLY (14 February)", true},
    {{"March 0", "", 3, 0, 0}, "BYMONTH=2;BYMONTHDAY=-1", true},
    {{"March -1", "", 3, -1, 0}, "BYMONTH=2;BYMONTHDAY=-2", true},
    {{"Leap day", "29 February", 2, 29, 0}, "BYYEARDAY=60", false},
    {{"February 30", "", 2, 30, 0}, "BYYEARDAY=61", false},
    {{"February 60", "", 2, 60, 0}, "BYYEARDAY=91", false},
    {{"March -30", "", 3, -30, 0}, "BYYEARDAY=-337", false},
    {{"Dentist", "Check-up", 3, 14, 2027}, "DTSTART", true},
    {{"Counted on", "", 2, 29, 2027}, "DTSTART (1 March 2027)", true},
    {{"Far on", "", 4, 31, 2070}, "DTSTART (1 May 2070)", true},
};

std::vector<Event> entries() {
    std::vector<Event> out;
    for (const Kind& k : kKinds) out.push_back(k.entry);
    return out;
}

// The lines of a text.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

vnt::Date iso(const std::string& text) { return *vnt::parse_iso_date(text); }

// Checks a client's occurrences (summary: dates) against the checker, kind
// by kind; the kinds it does not read must differ, as the manual says.
void expect_the_checkers_dates(const std::string& client, const std::map<std::string, std::set<vnt::Date>>& shown,
                               bool (*reads)(const Kind&), int last_year = kLastYear) {
    const Todays todays(kFirstYear, last_year);
    for (const Kind& k : kKinds) {
        const std::string summary = vnt::cp437_to_utf8(k.entry.name);
        std::set<long> days;
        if (const auto it = shown.find(summary); it != shown.end())
            for (const vnt::Date d : it->second) days.insert(vnt::days_between(todays.first, d));
        const long differs = first_difference(days, listed(todays, static_cast<int16_t>(k.entry.month),
                                                           static_cast<int16_t>(k.entry.day),
                                                           static_cast<int16_t>(k.entry.year)));
        const std::string on = differs < 0 ? "" : vnt::iso_text(vnt::add_days(todays.first, differs));
        if (reads(k))
            EXPECT_EQ(differs, -1) << client << " shows " << summary << " (" << k.form << ") otherwise than the "
                                   << "checker from " << on;
        else
            EXPECT_NE(differs, -1) << client << " now reads " << k.form << ": the manual page's table says it does not";
    }
}

TEST(VntClients, KhalReadsTheVdirAndShowsWhatTheCheckerListsAsFarAsItRepeats) {
    Scratch dir;
    dir.write("reminders.vnt", vnt_file(entries()));
    const Outcome exported = vnt({"export", "--date", "2026-01-01", "--vdir", "calendar", "reminders.vnt"},
                                 dir.root().string());
    ASSERT_EQ(exported.status, 0) << exported.err;
    dir.write("khal.conf", "[calendars]\n[[reminders]]\npath = " + dir.path("calendar") +
                               "\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                               "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                               "local_timezone = UTC\ndefault_timezone = UTC\n[default]\ndefault_calendar = reminders\n"
                               "[sqlite]\npath = " + dir.path("khal.db") + "\n");
    const Outcome listed_by_khal =
        run_program("/usr/bin/khal",
                    {"-c", dir.path("khal.conf"), "list", "--format", "{start-date}\t{title}\t{description}",
                     "--day-format", "", std::to_string(kFirstYear) + "-01-01", std::to_string(kLastYear + 1) + "-12-31"},
                    dir.root().string(), "", {{"LC_ALL", "C.UTF-8"}, {"HOME", dir.root().string()}});
    ASSERT_EQ(listed_by_khal.status, 0) << listed_by_khal.err;
    std::map<std::string, std::set<vnt::Date>> shown;
    std::set<std::string> texts;
    for (const std::string& line : lines_of(listed_by_khal.out)) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
        ASSERT_NE(tab2, std::string::npos) << line;
        shown[line.substr(tab + 1, tab2 - tab - 1)].insert(iso(line.substr(0, tab)));
        texts.insert(line.substr(tab + 1));
    }
    // Code page 437 texts come out as the checker shows them.
    EXPECT_EQ(texts.count("Caf\xC3\xA9 \xC2\xA2\t\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 box"), 1u);
    // khal reads every form, but repeats a rule without end only to the end
    // of 2037 (its own limit, for every calendar), so it shows what the
    // checker lists for the todays of 2026 to 2036, whose windows end
    // before; a dated entry of 2070 it shows on its date.
    expect_the_checkers_dates("khal", shown, [](const Kind&) { return true; }, 2036);
    EXPECT_EQ(*shown.at("Anna's birthday").rbegin(), iso("2037-06-02"));
    EXPECT_EQ(shown.at("Far on"), std::set<vnt::Date>{iso("2070-05-01")});
}

TEST(VntClients, CalcurseImportsTheFileAndShowsWhatTheCheckerListsForFiftyYears) {
    Scratch dir;
    dir.write("reminders.vnt", vnt_file(entries()));
    const Outcome exported = vnt({"export", "--date", "2026-01-01", "-o", "reminders.ics", "reminders.vnt"},
                                 dir.root().string());
    ASSERT_EQ(exported.status, 0) << exported.err;
    dir.dir("calcurse");
    dir.write("calcurse/conf", "format.outputdate=%Y-%m-%d\n");
    const std::vector<std::pair<std::string, std::string>> env = {{"LC_ALL", "C.UTF-8"}, {"HOME", dir.root().string()}};
    const std::vector<std::string> where = {"-D", dir.path("calcurse"), "-C", dir.path("calcurse")};
    std::vector<std::string> import = where;
    import.insert(import.end(), {"-q", "-i", dir.path("reminders.ics")});
    const Outcome imported = run_program("/usr/bin/calcurse", import, dir.root().string(), "", env);
    ASSERT_EQ(imported.status, 0) << imported.err;
    std::vector<std::string> query = where;
    query.insert(query.end(), {"-Q", "--from", "01/01/" + std::to_string(kFirstYear), "--to",
                               "12/31/" + std::to_string(kLastYear + 1), "--filter-type", "event,recur-event",
                               "--format-event", "%m\\n", "--format-recur-event", "%m\\n"});
    const Outcome queried = run_program("/usr/bin/calcurse", query, dir.root().string(), "", env);
    ASSERT_EQ(queried.status, 0) << queried.err;
    // Days as "YYYY-MM-DD:", then the summaries of that day.
    std::map<std::string, std::set<vnt::Date>> shown;
    std::string day;
    for (const std::string& line : lines_of(queried.out)) {
        if (line.empty()) continue;
        if (line.size() == 11 && line.back() == ':')
            day = line.substr(0, 10);
        else
            shown[line].insert(iso(day));
    }
    ASSERT_FALSE(shown.empty()) << queried.out;
    // calcurse takes a BYYEARDAY rule for a plain yearly one on its first
    // date (so in leap years it shows 29 February of every year on 1 March),
    // and it reads the rest.
    expect_the_checkers_dates("calcurse", shown, [](const Kind& k) { return k.calcurse_reads; });
}

}  // namespace
}  // namespace vnt_test
