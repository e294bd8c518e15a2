// vnt export: one all-day event per entry with a UID that stays, yearly where
// the date comes every year, the checker's own dates where it moves; and the
// promise: a calendar program shows on each day what vnt list gives.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "harness/files.h"
#include "json_lines.h"
#include "vnt/dates.h"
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

TEST(VntExport, EachKindOfEntryGetsTheRuleThatGivesTheCheckersDates) {
    Scratch dir;
    dir.write("a.vnt", vnt_file({{"Birthday", "Cake", 6, 2, 0},
                                 {"Leap", "", 2, 29, 0},
                                 {"Thirtieth", "", 2, 30, 0},
                                 {"April 31", "", 4, 31, 0},
                                 {"March 0", "", 3, 0, 0},
                                 {"March -1", "", 3, -1, 0},
                                 {"March -30", "", 3, -30, 0},
                                 {"Month 0", "", 0, 15, 0},
                                 {"Dentist", "Check-up", 3, 14, 2027},
                                 {"Counted on", "", 2, 29, 2027},
                                 {"Never", "", 13, 1, 0},
                                 {"Old", "", 1, 1, 91},
                                 {"Past the end", "", 12, 32, 0},
                                 {"Far past", "", 12, 800, 2027}}));
    const Outcome r = vnt({"export", "--date", "2026-06-01", "--alarm", "3", "a.vnt"}, dir.root().string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "vnt: a.vnt:63: \"Never\" left out: month 13 is outside 1-12, and the checker never lists it\n"
              "vnt: a.vnt:69: \"Old\" left out: year 91 is neither 0 nor four digits, and the checker never lists it\n"
              "vnt: a.vnt:75: \"Past the end\" left out: its day counts past the year's end or before its "
              "start, and the checker lists it on some days only, where a calendar would show it on all\n"
              "vnt: a.vnt:81: \"Far past\" left out: the checker never lists it\n");
    EXPECT_EQ(r.out.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u);
    const auto events = read_export(r.out);
    const struct {
        const char* summary;
        const char* rrule;
        const char* start;
    } forms[] = {
        {"Birthday", "FREQ=YEARLY", "20260602"},
        {"Leap", "FREQ=YEARLY;BYYEARDAY=60", "20260301"},     // 29 February in leap years, else 1 March
        {"Thirtieth", "FREQ=YEARLY;BYYEARDAY=61", "20260302"},
        {"April 31", "FREQ=YEARLY", "20260501"},              // always 1 May
        {"March 0", "FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2", "20260228"},
        {"March -1", "FREQ=YEARLY;BYMONTHDAY=-2;BYMONTH=2", "20260227"},
        {"March -30", "FREQ=YEARLY;BYYEARDAY=-337", "20260129"},
        {"Month 0", "FREQ=YEARLY", "20260115"},
        {"Dentist", "", "20270314"},
        {"Counted on", "", "20270301"},
    };
    ASSERT_EQ(events.size(), std::size(forms));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].summary, forms[i].summary);
        EXPECT_EQ(events[i].rrule, forms[i].rrule) << forms[i].summary;
        EXPECT_EQ(events[i].dates, std::vector<std::string>{forms[i].start}) << forms[i].summary;
        EXPECT_TRUE(events[i].alarm);
    }
}

// The UID of an entry: its file's name, the event's name, its date and its
// count among entries that agree in all three; never its note, never the
// folder.
TEST(VntExport, UidsStayThroughEditsOfTheNoteAndMovesOfTheFile) {
    Scratch dir;
    const std::vector<Event> events = {{"Birthdays", "Anna", 6, 2, 0},
                                       {"Birthdays", "Tom", 6, 2, 0},
                                       {"Dentist", "Check-up", 3, 14, 2027}};
    dir.write("a.vnt", vnt_file(events));
    const auto uids_of = [&](const std::string& path, const std::string& file) {
        const Outcome r = vnt({"export", "--date", "2026-06-01", path}, dir.root().string());
        EXPECT_EQ(r.status, 0) << file << ": " << r.err;
        std::map<std::string, std::string> out;  // description: UID
        icalcomponent* cal = icalparser_parse_string(r.out.c_str());
        for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
            out[icalcomponent_get_summary(e) + std::string("/") + icalcomponent_get_description(e)] = icalcomponent_get_uid(e);
        icalcomponent_free(cal);
        return out;
    };
    const auto first = uids_of("a.vnt", "a.vnt");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first.at("Birthdays/Anna"), first.at("Birthdays/Tom"));
    // A note edited, and the file in another folder under the same name.
    dir.dir("sub");
    dir.write("sub/a.vnt", vnt_file({{"Birthdays", "Anna, 47", 6, 2, 0}, events[1], {"Dentist", "Bring X-rays", 3, 14, 2027}}));
    const auto moved = uids_of("sub/a.vnt", "sub/a.vnt");
    EXPECT_EQ(moved.at("Birthdays/Anna, 47"), first.at("Birthdays/Anna"));
    EXPECT_EQ(moved.at("Birthdays/Tom"), first.at("Birthdays/Tom"));
    EXPECT_EQ(moved.at("Dentist/Bring X-rays"), first.at("Dentist/Check-up"));
    // Another file's name, another name or another date: another UID.
    dir.write("b.vnt", vnt_file(events));
    EXPECT_NE(uids_of("b.vnt", "b.vnt").at("Birthdays/Anna"), first.at("Birthdays/Anna"));
    dir.write("c/a.vnt", vnt_file({{"Birthdays", "Anna", 6, 3, 0}, {"Birthday", "Tom", 6, 2, 0}, events[2]}));
    const auto changed = uids_of("c/a.vnt", "c/a.vnt");
    for (const auto& [what, uid] : changed) {
        if (what == "Dentist/Check-up") continue;
        EXPECT_EQ(std::count_if(first.begin(), first.end(), [&](const auto& f) { return f.second == uid; }), 0) << what;
    }
    EXPECT_EQ(changed.at("Dentist/Check-up"), first.at("Dentist/Check-up"));
}

// -o replaces its file only when every file could be read: a mistyped name
// in a cron line leaves the calendar that a phone subscribes to as it was.
TEST(VntExport, OneFileThatCannotBeReadLeavesTheOutputAsItWas) {
    Scratch dir;
    dir.write("good.vnt", vnt_file({{"Dentist", "", 3, 14, 2027}}));
    dir.write("sub.ics", "the old calendar");
    const Outcome r = vnt({"export", "-o", "sub.ics", "good.vnt", "MISTYPED.VNT"}, dir.root().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vnt: MISTYPED.VNT: No such file or directory\n"
                     "vnt: note: sub.ics was left as it was, as not every file could be read\n");
    EXPECT_EQ(dir.read("sub.ics"), "the old calendar");
    EXPECT_EQ(harness::names_in(dir.root()), (std::set<std::string>{"good.vnt", "sub.ics"}));
    // To standard output the readable files still go, with status 1.
    const Outcome out = vnt({"export", "good.vnt", "MISTYPED.VNT"}, dir.root().string());
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(read_export(out.out).size(), 1u);
}

// The round trip: what vnt export writes, vnt import of the same range
// gives back as entries that list the same occurrences.
TEST(VntExport, ThenImportOfTheSameRangeListsTheSameOccurrences) {
    Scratch dir;
    dir.write("a.vnt", vnt_file({{"Birthday", "Cake", 6, 2, 0}, {"Leap", "", 2, 29, 0}, {"Thirtieth", "", 2, 30, 0},
                                 {"April 31", "x", 4, 31, 0}, {"March 0", "", 3, 0, 0}, {"March -30", "", 3, -30, 0},
                                 {"Dentist", "Check-up", 3, 14, 2027}, {"Counted on", "", 2, 29, 2027},
                                 {"New year", "", 1, 1, 0}, {"Year's end", "", 12, 31, 0},
                                 {"Caf\x82", "\xC9\xCD\xBB", 8, 15, 0}}));
    for (const char* today : {"2026-06-01", "2027-12-31", "2028-02-29"}) {
        ASSERT_EQ(vnt({"export", "--date", today, "-o", "a.ics", "a.vnt"}, dir.root().string()).status, 0);
        const std::string last = vnt::iso_text(vnt::add_days(*vnt::parse_iso_date(today), 364));
        const Outcome back = vnt({"import", "--from", today, "--to", last, "-o", "b.vnt", "a.ics"}, dir.root().string());
        ASSERT_EQ(back.status, 0) << back.err;
        const auto listed = [&](const char* file) {
            const Outcome r = vnt({"list", "--json", "--date", today, "--days", "364", file}, dir.root().string());
            std::multiset<std::string> out;
            for (const ListedObject& o : listed_objects(r.out)) out.insert(o.date + " " + o.name + ": " + o.note);
            return out;
        };
        EXPECT_GT(listed("a.vnt").size(), 8u) << today;
        EXPECT_EQ(listed("b.vnt"), listed("a.vnt")) << today;
    }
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
            const std::optional<vnt::Date> start = vnt::parse_iso_date(fields[0]);
            ASSERT_TRUE(start) << line;
            EXPECT_EQ(fields[1], vnt::iso_text(vnt::add_days(*start, 1))) << line;
            // One alarm, on the day that many days before the event.
            EXPECT_EQ(fields[3].size(), 19u) << line;
            EXPECT_EQ(fields[3].substr(0, 10), vnt::iso_text(vnt::add_days(*start, -alarm))) << line;
        }
        // Birthday and New Year's Eve in each of the five years, Leap in four
        // (from 1 March 2027), Dentist once.
        EXPECT_EQ(occurrences, 15) << shown;
    }
}

// Random entries of every kind, the exported calendar expanded by Debian's
// python3-icalendar and python3-recurring-ical-events for random todays
// within fifty years, against vnt list --days 364 for each.
TEST(VntExport, ACalendarShowsWhatVntListGivesForAnyTodayWithinFiftyYears) {
    std::mt19937 rng(151);
    std::vector<Event> events;
    const int kinds[][3] = {{2, 29, 0},  {2, 30, 0},    {4, 31, 0},    {0, 15, 0},  {1, 0, 0},
                            {3, 0, 0},   {2, 29, 2028}, {4, 31, 2030}, {12, 31, 0}, {1, 1, 0},
                            {6, 31, 2035}, {3, 1, 0},   {3, -1, 0},    {3, -30, 0}, {2, 60, 0},
                            {1, 45, 0},  {2, 29, 2071}};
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

    std::vector<std::string> todays = {"2026-01-01", "2026-03-10", "2027-12-31", "2028-02-29", "2028-03-01",
                                       "2045-12-31", "2044-02-28", "2072-02-29", "2075-12-31"};
    for (int i = 0; i < 25; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", 2026 + static_cast<int>(rng() % 50),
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
