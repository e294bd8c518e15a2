#include "vnt/checker_dates.h"

#include <vector>

namespace vnt {
namespace {

using namespace std::chrono;

constexpr std::size_t kKnownMax = 4096;
// The checker counts a day on from its month's start, and from March on the
// months' lengths never change: the days before March in a common year,
// and so the first day of the year that a leap year moves.
constexpr int kBeforeMarch = 59;

const char kSomeDaysOnly[] =
    "its day counts past the year's end or before its start, and the checker lists it on "
    "some days only, where a calendar would show it on all";
const char kNeverListed[] = "the checker never lists it";

Date day_of_year(int year, int n) { return add_days(Date{std::chrono::year(year) / January / 1}, n - 1); }

}  // namespace

CheckerDates::CheckerDates(Date first) : first_year_(static_cast<int>(first.year())) {}

const EntryDates& CheckerDates::of(int16_t month, int16_t day, int16_t year) {
    const auto key = std::make_tuple(month, day, year);
    auto it = known_.find(key);
    if (it == known_.end()) {
        if (known_.size() >= kKnownMax) known_.clear();
        it = known_.emplace(key, compute(month, day, year)).first;
    }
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
    return year == 0 ? every_year(month, day) : dated(month, day, year);
}

// An entry for every year. The checker lists it on the day of its day number
// in this year's calendar when that day has not passed, else on its day in
// next year's; where that day lies within its year in both kinds of year,
// the dates are one date a year that a rule names.
EntryDates CheckerDates::every_year(int month, int day) const {
    EntryDates out;
    // The day number in a common year: in a leap year one more from March on.
    const int common = eventfile::days_before_month(month, false) + day;
    if (month <= 2 && common >= 1 && common <= kBeforeMarch) {
        out.kind = EntryDates::kYearly;  // in January or February of every year
        out.first = day_of_year(first_year_, common);
    } else if (month <= 2 && common > kBeforeMarch && common <= 365) {
        out.kind = EntryDates::kDayOfYear;  // its day of the year: the date moves with the leap day
        out.rule_day = common;
        out.first = day_of_year(first_year_, common);
    } else if (month >= 3 && common > kBeforeMarch && common <= 365) {
        out.kind = EntryDates::kYearly;  // counted from 1 March, the same date every year
        out.first = add_days(Date{year(first_year_) / March / 1}, common - kBeforeMarch - 1);
    } else if (month >= 3 && common > 31 && common <= kBeforeMarch) {
        out.kind = EntryDates::kFebruaryFromEnd;  // counted back from 1 March into February
        out.rule_day = common - kBeforeMarch - 1;
        out.first = add_days(Date{year(first_year_) / March / 1}, out.rule_day);
    } else if (month >= 3 && common >= 1 && common <= 31) {
        out.kind = EntryDates::kDayOfYear;  // counted back from 1 March past February: from the year's end
        out.rule_day = common - 366;
        out.first = add_days(Date{year(first_year_) / December / 31}, out.rule_day + 1);
    } else {
        // A day that lies in another year in some years: the checker lists
        // it on some days and not on others, or never.
        out.why = why_not(static_cast<int16_t>(month), static_cast<int16_t>(day));
    }
    return out;
}

// A dated entry: the checker lists it from the todays of its own year and
// the year before on the day of its day number in its year's calendar, which
// is one date when that day lies within its year.
EntryDates CheckerDates::dated(int month, int day, int year) {
    EntryDates out;
    const bool leap = eventfile::is_leap_year(year);
    const int n = eventfile::days_before_month(month, leap) + day;
    const int length = leap ? 366 : 365;
    if (n >= 1 && n <= length) {
        out.kind = EntryDates::kOnce;
        out.first = day_of_year(year, n);
        return out;
    }
    // Before its year or past it: the checker lists it from some todays
    // only, or (too far from its year for any window) from none.
    out.why = n < -(kWindow - 1) || n > length + kWindow ? kNeverListed : kSomeDaysOnly;
    return out;
}

// Why an entry for every year whose day lies in another year in some years
// has no form: whether the checker lists it from any today over years that
// hold every kind of year end (leap years, and 2100, which is none).
std::string CheckerDates::why_not(int16_t month, int16_t day) {
    static const std::vector<eventfile::Calendar> kTodays = [] {
        std::vector<eventfile::Calendar> out;
        for (Date t{year(2095) / January / 1}; t <= Date{year(2105) / December / 31}; t = add_days(t, 1))
            out.push_back(calendar_on(t));
        return out;
    }();
    for (const eventfile::Calendar& cal : kTodays)
        if (cal.due(kWindow, month, day, 0)) return kSomeDaysOnly;
    return kNeverListed;
}

}  // namespace vnt
