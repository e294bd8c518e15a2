/*
 * Todays makes one checker calendar for each day of its years, listed asks them all about one
 * entry, and first_difference holds the answers against a set of dates. All three share one count:
 * the index of a calendar, a today and a date are days from todays.first.
 */
#include "checker_window.h"

#include <iterator>

#include "vnt/checker_dates.h"

namespace vnt_test {

using namespace std::chrono;

Todays::Todays(int from_year, int to_year) : first(year(from_year) / January / 1) {
    for (vnt::Date d = first; d <= vnt::Date{year(to_year) / December / 31}; d = vnt::add_days(d, 1))
        calendars.push_back(vnt::calendar_on(d));
}

std::vector<long> listed(const Todays& todays, int16_t month, int16_t day, int16_t year) {
    std::vector<long> out;
    for (std::size_t t = 0; t < todays.calendars.size(); ++t) {
        const eventfile::Calendar& cal = todays.calendars[t];
        const auto adjusted = cal.due(vnt::CheckerDates::kWindow, month, day, year);
        out.push_back(adjusted ? static_cast<long>(t) + (*adjusted - cal.today()) : -1);
    }
    return out;
}

long first_difference(const std::set<long>& shown, const std::vector<long>& wanted) {
    // The dates within [t, t + window], found by two iterators that only move
    // on as t does.
    auto first = shown.begin();
    auto past = first;
    for (long t = 0; t < static_cast<long>(wanted.size()); ++t) {
        while (first != shown.end() && *first < t) ++first;
        while (past != shown.end() && *past <= t + vnt::CheckerDates::kWindow) ++past;
        const long want = wanted[static_cast<std::size_t>(t)];
        const long n = std::distance(first, past);
        // A today agrees when its window holds just the wanted date, or no date where -1 is
        // wanted. Dates 5 and 300 differ at today 0 already, since n is 2.
        if (n != (want < 0 ? 0 : 1) || (n == 1 && *first != want)) return t;
    }
    return -1;
}

}  // namespace vnt_test
