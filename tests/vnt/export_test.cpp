// vnt export: one all-day event per entry with a UID that stays, yearly where
// the date comes every year, the checker's own dates where it moves; and the
// promise: a calendar program shows on each day what vnt list gives.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "json_lines.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

struct Exported {
    std::string summary, uid, rrule;
    std::vector<std::string> dates;  // DTSTART, then each RDATE, as YYYYMMDD
    bool alarm = false;
};

// The VEVENTs of an export, as libical reads them.
std::vector<Exported> read_export(const std::string& ics) {
    std::vector<Exported> out;
    icalcomponent* cal = ics.empty() ? nullptr : icalparser_parse_string(ics.c_str());
    if (!cal) return out;
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        Exported x;
        x.summary = icalcomponent_get_summary(e);
        x.uid = icalcomponent_get_uid(e);
        if (icalproperty* r = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY)) {
            icalrecurrencetype rule = icalproperty_get_rrule(r);
            x.rrule = icalrecurrencetype_as_string(&rule);
        }
        const auto text = [](icaltimetype t) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
            return std::string(buf);
        };
        x.dates.push_back(text(icalcomponent_get_dtstart(e)));
        for (icalproperty* p = icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(e, ICAL_RDATE_PROPERTY))
            x.dates.push_back(text(icalproperty_get_rdate(p).time));
        x.alarm = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT) != nullptr;
        out.push_back(x);
    }
    icalcomponent_free(cal);
    return out;
}

std::chrono::sys_days iso_day(const std::string& text) {
    using namespace std::chrono;
    return year_month_day{year(std::stoi(text.substr(0, 4))), month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                          day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
}

std::string iso(std::chrono::sys_days d) {
    const std::chrono::year_month_day ymd{d};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

TEST(VntExport, EventsDatesAndUids) {
    Scratch dir;
    dir.write("a.vnt", vnt_file({{"Birthday", "Cake", 6, 2, 0},
                                 {"Leap", "", 2, 29, 0},
                                 {"Thirtieth", "", 2, 30, 0},
                                 {"Dentist", "Check-up", 3, 14, 2027},
                                 {"Birthday", "Cake", 6, 2, 0},
                                 {"Never", "", 13, 1, 0},
                                 {"Old", "", 1, 1, 91},
                                 {"Past the end", "", 12, 32, 0}}));
    const Outcome r = vnt({"export", "--date", "2026-06-01", "--alarm", "3", "a.vnt"}, dir.root().string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "vnt: a.vnt:33: \"Never\" left out: month 13 is outside 1-12, and the checker never lists it\n"
              "vnt: a.vnt:39: \"Old\" left out: year 91 is neither 0 nor four digits, and the checker never lists it\n"
              "vnt: a.vnt:45: \"Past the end\" left out: its day counts past the year's end or before its "
              "start, and the checker lists it on some days only, where a calendar would show it on all\n");
    EXPECT_EQ(r.out.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u);
    const auto events = read_export(r.out);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].rrule, "FREQ=YEARLY");
    EXPECT_EQ(events[0].dates, std::vector<std::string>{"20260602"});
    EXPECT_TRUE(events[0].alarm);
    // 29 February: 1 March in common years, 29 February in leap years, 21 years.
    EXPECT_EQ(events[1].rrule, "");
    ASSERT_EQ(events[1].dates.size(), 21u);
    EXPECT_EQ(events[1].dates[0], "20260301");
    EXPECT_EQ(events[1].dates[2], "20280229");
    EXPECT_EQ(events[2].dates[0], "20260302");
    EXPECT_EQ(events[2].dates[2], "20280301");
    EXPECT_EQ(events[3].dates, std::vector<std::string>{"20270314"});
    // The same entry twice: two events; every UID differs, and stays.
    std::set<std::string> uids;
    for (const auto& e : events) uids.insert(e.uid);
    EXPECT_EQ(uids.size(), events.size());
    const auto again = read_export(vnt({"export", "a.vnt", "-o", "out.ics"}, dir.root().string()).out);
    EXPECT_TRUE(again.empty());
    const auto written = read_export(dir.read("out.ics"));
    ASSERT_EQ(written.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(written[i].uid, events[i].uid);
    dir.write("b.vnt", dir.read("a.vnt"));  // another file: other UIDs
    EXPECT_NE(read_export(vnt({"export", "b.vnt"}, dir.root().string()).out)[0].uid, events[0].uid);
}

// Every exported event as a calendar program takes it, read back by the
// independent reader: it lasts its one day (it ends the next day, in the next
// year for 31 December) and its reminder goes off that many days before it.
TEST(VntExport, EachEventLastsItsDayAndItsReminderComesBeforeIt) {
    Scratch dir;
    dir.write("a.vnt", vnt_file({{"Birthday", "Cake", 6, 2, 0},
                                 {"Leap", "", 2, 29, 0},
                                 {"Dentist", "Check-up", 3, 14, 2027},
                                 {"New Year's Eve", "", 12, 31, 0}}));
    for (const int alarm : {1, 3}) {
        SCOPED_TRACE("--alarm " + std::to_string(alarm));
        const Outcome r = vnt({"export", "--date", "2026-06-01", "--alarm", std::to_string(alarm), "-o", "a.ics", "a.vnt"},
                              dir.root().string());
        ASSERT_EQ(r.status, 0) << r.err;
        // Lines of start, end, summary and the moments of the alarms.
        const std::string shown = ics_occurrences({dir.path("a.ics"), "spans", "2026-06-01", "2030-12-31"});
        int occurrences = 0;
        for (std::size_t from = 0; from < shown.size(); ++occurrences) {
            const std::size_t end = shown.find('\n', from);
            const std::string line = shown.substr(from, end - from);
            from = end + 1;
            std::vector<std::string> fields;
            for (std::size_t at = 0; at <= line.size();) {
                const std::size_t tab = std::min(line.find('\t', at), line.size());
                fields.push_back(line.substr(at, tab - at));
                at = tab + 1;
            }
            ASSERT_EQ(fields.size(), 4u) << line;
            const std::chrono::sys_days start = iso_day(fields[0]);
            EXPECT_EQ(fields[1], iso(start + std::chrono::days(1))) << line;
            // One alarm, on the day that many days before the event.
            EXPECT_EQ(fields[3].size(), 19u) << line;
            EXPECT_EQ(fields[3].substr(0, 10), iso(start - std::chrono::days(alarm))) << line;
        }
        // Birthday and New Year's Eve in each of the five years, Leap in four
        // (from 1 March 2027), Dentist once.
        EXPECT_EQ(occurrences, 15) << shown;
    }
}

// Random entries of every kind, the exported calendar expanded by Debian's
// python3-icalendar and python3-recurring-ical-events for random todays
// within the 20 years, against vnt list --days 364 for each.
TEST(VntExport, ACalendarShowsWhatVntListGivesForAnyTodayWithinTwentyYears) {
    std::mt19937 rng(151);
    std::vector<Event> events;
    const int kinds[][3] = {{2, 29, 0},  {2, 30, 0},  {4, 31, 0},    {0, 15, 0},  {1, 0, 0},
                            {3, 0, 0},   {2, 29, 2028}, {4, 31, 2030}, {12, 31, 0}, {1, 1, 0},
                            {6, 31, 2035}, {3, 1, 0}};
    for (const auto& k : kinds) events.push_back({"K" + std::to_string(k[0]) + "/" + std::to_string(k[1]), "odd", k[0], k[1], k[2]});
    for (int i = 0; i < 60; ++i) {
        const int month = 1 + static_cast<int>(rng() % 12), day = 1 + static_cast<int>(rng() % 28);
        const int year = rng() % 3 == 0 ? 2026 + static_cast<int>(rng() % 20) : 0;
        events.push_back({"E" + std::to_string(i) + " \x82t\x82", "note, with; marks", month, day, year});
    }
    Scratch dir;
    dir.write("a.vnt", vnt_file(events));
    const Outcome exported = vnt({"export", "--date", "2026-03-10", "-o", "a.ics", "a.vnt"}, dir.root().string());
    ASSERT_EQ(exported.status, 0) << exported.err;
    // January 0 is 31 December, but the checker shows it on 1 January of a
    // common year only with a window of 365 days.
    EXPECT_EQ(exported.err, "vnt: a.vnt:27: \"K1/0\" left out: its day counts past the year's end or "
                            "before its start, and the checker lists it on some days only, where a "
                            "calendar would show it on all\n");

    std::vector<std::string> todays = {"2026-01-01", "2026-03-10", "2027-12-31", "2028-02-29",
                                       "2028-03-01", "2045-12-31", "2044-02-28"};
    for (int i = 0; i < 25; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", 2026 + static_cast<int>(rng() % 20),
                      1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28));
        todays.push_back(buf);
    }
    std::vector<std::string> args = {dir.path("a.ics"), "window"};
    args.insert(args.end(), todays.begin(), todays.end());
    const std::string shown = ics_occurrences(args);

    std::map<std::string, std::multiset<std::string>> calendar;  // today: "date|summary|description"
    for (std::size_t from = 0; from < shown.size();) {
        const std::size_t end = shown.find('\n', from);
        std::string line = shown.substr(from, end - from);
        const std::string today = line.substr(0, 10);
        for (char& c : line) c = c == '\t' ? '|' : c;
        calendar[today].insert(line.substr(11));
        from = end + 1;
    }
    for (const std::string& today : todays) {
        const Outcome listed = vnt({"list", "--json", "--days", "364", "--date", today, "a.vnt"}, dir.root().string());
        std::multiset<std::string> expected;
        for (const ListedObject& o : listed_objects(listed.out))
            if (o.name != "K1/0")  // left out, as said
                expected.insert(o.date + "|" + o.name + "|" + o.note);
        std::vector<std::string> only_calendar, only_list;
        std::set_difference(calendar[today].begin(), calendar[today].end(), expected.begin(), expected.end(),
                            std::back_inserter(only_calendar));
        std::set_difference(expected.begin(), expected.end(), calendar[today].begin(), calendar[today].end(),
                            std::back_inserter(only_list));
        EXPECT_EQ(only_calendar, std::vector<std::string>{}) << "today " << today;
        EXPECT_EQ(only_list, std::vector<std::string>{}) << "today " << today;
        EXPECT_GT(expected.size(), 40u) << today;
    }
}

}  // namespace
}  // namespace vnt_test
