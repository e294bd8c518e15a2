// The forms vnt export gives each kind of entry, proven against the
// checker's calendar itself: for every month and every day a file can name
// near its month, over years that hold every kind of year end (leap years,
// the century 2100 that is none), the dates a calendar holds by the form
// show from each today exactly what the checker lists for a window of 364
// days; and where the form is none, no set of dates could. So no entry for
// every year needs its dates written one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "checker_window.h"
#include "vnt/checker_dates.h"
#include "vnt/dates.h"

namespace vnt_test {
namespace {

using namespace std::chrono;
using vnt::Date;
using vnt::EntryDates;

// The dates a calendar holds for the form, as days from todays.first, over
// the years of the todays and the one after.
std::set<long> calendar_days(const EntryDates& form, const Todays& todays, int last_year) {
    std::set<long> out;
    const auto add = [&](Date d) {
        if (d >= form.first) out.insert(vnt::days_between(todays.first, d));
    };
    const int from = static_cast<int>(todays.first.year());
    for (int y = from; y <= last_year + 1; ++y) {
        switch (form.kind) {
        case EntryDates::kYearly: {
            const Date d = form.first;
            add(Date{year(y), d.month(), d.day()});
            break;
        }
        // As RFC 5545 counts them: a day that the month or the year lacks
        // gives no date.
        case EntryDates::kFebruaryFromEnd:
            if (-form.rule_day <= eventfile::month_length(2, eventfile::is_leap_year(y)))
                add(vnt::add_days(Date{year(y) / March / 1}, form.rule_day));
            break;
        case EntryDates::kDayOfYear:
            if (std::abs(form.rule_day) <= (eventfile::is_leap_year(y) ? 366 : 365))
                add(form.rule_day > 0 ? vnt::add_days(Date{year(y) / January / 1}, form.rule_day - 1)
                                      : vnt::add_days(Date{year(y) / December / 31}, form.rule_day + 1));
            break;
        default: break;
        }
    }
    if (form.kind == EntryDates::kOnce) out.insert(vnt::days_between(todays.first, form.first));
    return out;
}

// Whether any set of dates can show what the checker lists: the dates it
// lists itself, then the same test.
bool some_dates_could(const std::vector<long>& wanted) {
    std::set<long> dates;
    for (const long d : wanted)
        if (d >= 0) dates.insert(d);
    return !dates.empty() && first_difference(dates, wanted) < 0;
}

// An entry without a form: no set of dates could show what the checker
// lists, and the reason says that it never lists it exactly when it does not.
void expect_no_form(const EntryDates& form, const std::vector<long>& wanted, const std::string& what) {
    EXPECT_FALSE(some_dates_could(wanted)) << what;
    const bool never = std::all_of(wanted.begin(), wanted.end(), [](long d) { return d < 0; });
    EXPECT_EQ(form.why == "the checker never lists it", never) << what << ": " << form.why;
}

const char* kind_name(EntryDates::Kind k) {
    switch (k) {
    case EntryDates::kYearly: return "yearly";
    case EntryDates::kFebruaryFromEnd: return "February from its end";
    case EntryDates::kDayOfYear: return "day of the year";
    case EntryDates::kOnce: return "once";
    case EntryDates::kNone: return "none";
    }
    return "";
}

TEST(CheckerDates, EveryYearFormsGiveTheCheckersDatesInEveryKindOfYear) {
    // Years that hold every pair of a year and the next: common and leap,
    // leap and common, common and common (2100 is no leap year).
    for (const auto& [from_year, to_year] : {std::pair{2026, 2029}, std::pair{2096, 2101}}) {
        SCOPED_TRACE(std::to_string(from_year) + " to " + std::to_string(to_year));
        const Todays todays(from_year, to_year);
        vnt::CheckerDates forms(todays.first);
        std::map<EntryDates::Kind, int> seen;
        for (int16_t month = 0; month <= 12; ++month) {
            for (int16_t day = -400; day <= 800; ++day) {
                const EntryDates& form = forms.of(month, day, 0);
                ++seen[form.kind];
                const std::vector<long> wanted = listed(todays, month, day, 0);
                const std::string what = std::to_string(month) + "/" + std::to_string(day) + " every year, " +
                                         kind_name(form.kind);
                if (form.kind == EntryDates::kNone) {
                    expect_no_form(form, wanted, what);
                    continue;
                }
                EXPECT_NE(form.kind, EntryDates::kOnce) << what;
                EXPECT_EQ(first_difference(calendar_days(form, todays, to_year), wanted), -1) << what;
            }
        }
        // Each rule is the form of many entries.
        for (const auto kind : {EntryDates::kYearly, EntryDates::kFebruaryFromEnd, EntryDates::kDayOfYear})
            EXPECT_GT(seen[kind], 20) << kind_name(kind);
    }
}

TEST(CheckerDates, AFebruaryOrLeapDayEntryGetsItsRule) {
    vnt::CheckerDates forms(Date{year(2026) / June / 1});
    const struct {
        int16_t month, day;
        EntryDates::Kind kind;
        int rule_day;
        const char* first;
    } cases[] = {
        {2, 29, EntryDates::kDayOfYear, 60, "2026-03-01"},        // 29 February, 1 March in common years
        {2, 30, EntryDates::kDayOfYear, 61, "2026-03-02"},
        {3, 0, EntryDates::kFebruaryFromEnd, -1, "2026-02-28"},   // the last day of February
        {3, -1, EntryDates::kFebruaryFromEnd, -2, "2026-02-27"},
        {4, 31, EntryDates::kYearly, 0, "2026-05-01"},            // always 1 May
        {6, 31, EntryDates::kYearly, 0, "2026-07-01"},
        {0, 15, EntryDates::kYearly, 0, "2026-01-15"},            // month 0 counts as January
        {1, 45, EntryDates::kYearly, 0, "2026-02-14"},
        {3, -30, EntryDates::kDayOfYear, -337, "2026-01-29"},     // 30 January in leap years
        {12, 31, EntryDates::kYearly, 0, "2026-12-31"},
    };
    for (const auto& c : cases) {
        const EntryDates& form = forms.of(c.month, c.day, 0);
        EXPECT_EQ(form.kind, c.kind) << c.month << "/" << c.day;
        EXPECT_EQ(form.rule_day, c.rule_day) << c.month << "/" << c.day;
        ASSERT_TRUE(form.first.ok());
        EXPECT_EQ(vnt::iso_text(form.first), c.first) << c.month << "/" << c.day;
    }
    // A day before the year in some years: left out.
    EXPECT_EQ(forms.of(1, 0, 0).kind, EntryDates::kNone);
    EXPECT_EQ(forms.of(12, 32, 0).kind, EntryDates::kNone);
}

// The checker lists a dated entry only from todays of its own year and the
// year before; a calendar shows its one date from todays of the year before
// on: the todays of the two years before and the one after tell all.
TEST(CheckerDates, ADatedEntryIsItsOneDateWhereItHasOne) {
    for (const int16_t year : {int16_t{2026}, int16_t{2027}, int16_t{2028}, int16_t{2029}, int16_t{2099}, int16_t{2100}, int16_t{2101}}) {
        const Todays todays(year - 2, year + 1);
        vnt::CheckerDates forms(todays.first);
        for (int16_t month = 0; month <= 12; ++month) {
            for (int16_t day = -400; day <= 800; day = static_cast<int16_t>(day + (day > -5 && day < 40 ? 1 : 7))) {
                const EntryDates& form = forms.of(month, day, year);
                const std::vector<long> wanted = listed(todays, month, day, year);
                const std::string what = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
                if (form.kind == EntryDates::kNone) {
                    expect_no_form(form, wanted, what);
                    continue;
                }
                ASSERT_EQ(form.kind, EntryDates::kOnce) << what;
                EXPECT_EQ(first_difference(calendar_days(form, todays, year + 1), wanted), -1) << what;
            }
        }
    }
}

}  // namespace
}  // namespace vnt_test
