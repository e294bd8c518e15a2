// The dates on which the checker shows an entry, for a calendar that is to
// show the same: once a year, a list of dates, or none that a calendar can
// hold (the checker shows the entry on some days and not on others).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "vnt/dates.h"

namespace vnt {

struct EntryDates {
    enum Kind { kYearly, kDates, kNone } kind = kNone;
    std::vector<Date> dates;  // kYearly: the first one; kDates: all of them, ascending
    std::string why;          // kNone: why no calendar can show it
};

class CheckerDates {
public:
    // For todays from 1 January of `first.year()` through `years` years;
    // the dates a window of 364 days from those todays can reach.
    CheckerDates(Date first, int years);

    // The dates of an entry (month, day and year as the file gives them).
    const EntryDates& of(int16_t month, int16_t day, int16_t year);

    // The window of the promise: a calendar shows on each day from today to
    // this many days after it what `vnt list --days kWindow` gives.
    static constexpr int kWindow = 364;

private:
    EntryDates compute(int16_t month, int16_t day, int16_t year) const;
    EntryDates by_the_checker(int16_t month, int16_t day, int16_t year, Date from, Date to) const;

    int first_year_, years_;
    std::map<std::tuple<int16_t, int16_t, int16_t>, EntryDates> known_;
};

}  // namespace vnt
