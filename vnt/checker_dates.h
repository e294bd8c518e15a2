// The dates on which the checker shows an entry, in the form a calendar is
// to hold them so that it shows the same in every year: a yearly repeat rule
// for an entry of every year, its one date for a dated entry, or none that a
// calendar can hold (the checker shows the entry on some days and not on
// others). Every entry for every year that a calendar can show at all has a
// rule that gives exactly the checker's dates: none needs a list of dates.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "vnt/dates.h"

namespace vnt {

struct EntryDates {
    enum Kind {
        // Every year on one date (a real date, or one the checker counts on
        // to the same real date in every year: 31 April is 1 May):
        // RRULE:FREQ=YEARLY from `first`.
        kYearly,
        // Every year on a day counted back from the end of February (day 0
        // of March is its last day): BYMONTH=2;BYMONTHDAY=rule_day, -28 to -1.
        kFebruaryFromEnd,
        // Every year on one day of the year (29 February of every year is
        // day 60: 29 February in leap years, 1 March otherwise), counted from
        // the year's end when negative: BYYEARDAY=rule_day.
        kDayOfYear,
        // The one date of a dated entry.
        kOnce,
        kNone,
    } kind = kNone;
    Date first;  // the first date of a rule, or the one date
    int rule_day = 0;
    std::string why;  // kNone: why no calendar can show it
};

class CheckerDates {
public:
    // For every today from 1 January of `first.year()` on.
    explicit CheckerDates(Date first);

    // The dates of an entry (month, day and year as the file gives them).
    const EntryDates& of(int16_t month, int16_t day, int16_t year);

    // The window of the promise: a calendar shows on each day from today to
    // this many days after it what `vnt list --days kWindow` gives.
    static constexpr int kWindow = 364;

private:
    EntryDates compute(int16_t month, int16_t day, int16_t year) const;
    EntryDates every_year(int month, int day) const;
    static EntryDates dated(int month, int day, int year);
    static std::string why_not(int16_t month, int16_t day);

    int first_year_;
    // Computed forms, kept while there are few: a file of many odd entries
    // must not keep them all.
    std::map<std::tuple<int16_t, int16_t, int16_t>, EntryDates> known_;
};

}  // namespace vnt
