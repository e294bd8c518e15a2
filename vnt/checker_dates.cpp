#include "vnt/checker_dates.h"

#include <algorithm>

namespace vnt {
namespace {

using namespace std::chrono;

}  // namespace

CheckerDates::CheckerDates(Date first, int years)
    : first_year_(static_cast<int>(first.year())), years_(years) {}

const EntryDates& CheckerDates::of(int16_t month, int16_t day, int16_t year) {
    const auto key = std::make_tuple(month, day, year);
    auto it = known_.find(key);
    if (it == known_.end()) it = known_.emplace(key, compute(month, day, year)).first;
    return it->second;
}

EntryDates CheckerDates::compute(int16_t month, int16_t day, int16_t year) const {
    EntryDates out;
    if (month < 0 || month > 12) {
        out.why = "month " + std::to_string(month) + " is outside 1-12, and the checker never lists it";
        return out;
    }
    if (!listable_year(year)) {
        out.why = "year " + std::to_string(year) + " is neither 0 nor four digits, and the checker never lists it";
        return out;
    }
    // A date that every year has recurs yearly; a real date is itself.
    if (month >= 1 && day >= 1) {
        if (year == 0 && day <= eventfile::month_length(month, false)) {
            out.kind = EntryDates::kYearly;
            out.dates = {Date{std::chrono::year(first_year_), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))}};
            return out;
        }
        if (year != 0 && day <= eventfile::month_length(month, eventfile::is_leap_year(year))) {
            out.kind = EntryDates::kDates;
            out.dates = {Date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))}};
            return out;
        }
    }
    // Any other entry the checker counts on or back: its dates are what the
    // checker lists, today by today.
    if (year == 0)
        return by_the_checker(month, day, year, Date{std::chrono::year(first_year_) / January / 1},
                              Date{std::chrono::year(first_year_ + years_ - 1) / December / 31});
    return by_the_checker(month, day, year, Date{std::chrono::year(year - 2) / January / 1},
                          Date{std::chrono::year(year + 1) / December / 31});
}

// The dates that the checker lists the entry on for every today from `from`
// to `to`, kept when a calendar holding them would show, from each of those
// todays, exactly what the checker lists.
EntryDates CheckerDates::by_the_checker(int16_t month, int16_t day, int16_t year, Date from,
                                        Date to) const {
    EntryDates out;
    const long span = days_between(from, to) + 1;
    std::vector<long> listed(static_cast<std::size_t>(span), -1);  // days from `from`, or -1
    std::vector<long> dates;
    for (long t = 0; t < span; ++t) {
        const eventfile::Calendar cal = calendar_on(add_days(from, t));
        if (const auto adjusted = cal.due(kWindow, month, day, year)) {
            listed[static_cast<std::size_t>(t)] = t + (*adjusted - cal.today());
            dates.push_back(listed[static_cast<std::size_t>(t)]);
        }
    }
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    if (dates.empty()) {
        out.why = "the checker never lists it";
        return out;
    }
    for (long t = 0; t < span; ++t) {
        const auto first = std::lower_bound(dates.begin(), dates.end(), t);
        const auto past = std::upper_bound(dates.begin(), dates.end(), t + kWindow);
        const long shown = past - first;
        const long want = listed[static_cast<std::size_t>(t)];
        if (shown != (want < 0 ? 0 : 1) || (want >= 0 && *first != want)) {
            out.why = "its day counts past the year's end or before its start, and the checker "
                      "lists it on some days only, where a calendar would show it on all";
            return out;
        }
    }
    out.kind = EntryDates::kDates;
    for (const long d : dates)
        if (d >= 0) out.dates.push_back(add_days(from, d));
    return out;
}

}  // namespace vnt
