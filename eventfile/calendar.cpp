/*
 * Builds the tables that Calendar::due reads, the days before each month for this year and the
 * next, so leap years are settled once per Calendar.
 */
#include "eventfile/calendar.h"

namespace eventfile {

bool is_leap_year(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int days_before_month(int month, bool leap) {
    static constexpr int kBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return kBefore[month] + (leap && month >= 3 ? 1 : 0);
}

int month_length(int month, bool leap) {
    // December needs the year's length, since kBefore has no entry for month 13.
    return (month == 12 ? (leap ? 366 : 365) : days_before_month(month + 1, leap)) -
           days_before_month(month, leap);
}

Calendar::MonthTable Calendar::month_table(int year) {
    MonthTable t{};
    const bool leap = is_leap_year(year);
    for (std::size_t m = 0; m < t.size(); ++m)
        t[m] = static_cast<int16_t>(days_before_month(static_cast<int>(m), leap));
    return t;
}

// today_ is computed from this_year_, which must therefore stay declared before it; a month
// outside 0 to 12 counts as 0, keeping the index inside the table.
Calendar::Calendar(int16_t year, int16_t month, int16_t day)
    : year_(year),
      month_(month),
      day_(day),
      year_length_(is_leap_year(year) ? 366 : 365),
      this_year_(month_table(year)),
      next_year_(month_table(year + 1)),
      today_(day_number(this_year_, month >= 0 && month <= 12 ? month : 0, day)) {}

}  // namespace eventfile
