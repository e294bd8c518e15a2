// The checker's listing of an entry, today by today, and the test of the
// export's promise against it: from each today, a calendar shows within the
// next 364 days exactly the one date the checker lists, or nothing when it
// lists none.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "eventfile/calendar.h"
#include "vnt/dates.h"

namespace vnt_test {

// The todays from 1 January of one year to 31 December of another, each
// with the checker's calendar, made once.
struct Todays {
    vnt::Date first;
    std::vector<eventfile::Calendar> calendars;
    Todays(int from_year, int to_year);
};

// For each today, the day (counted from todays.first) the checker lists the
// entry on with a window of 364 days, or -1.
std::vector<long> listed(const Todays& todays, int16_t month, int16_t day, int16_t year);

// The first today on which a calendar holding `shown` (days from
// todays.first) shows something else than the checker lists, or -1.
long first_difference(const std::set<long>& shown, const std::vector<long>& wanted);

}  // namespace vnt_test
