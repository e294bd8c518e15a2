/*
 * Builds the days-before-month tables for two adjacent years and derives today's day number.
 */
#include "checker/calendar.h"

namespace checker {

bool is_leap_year(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

Calendar::MonthTable Calendar::month_table(int year) {
    MonthTable t = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // February still starts after 31 days; March moves from 59 to 60.
    if (is_leap_year(year))
        for (std::size_t m = 3; m <= 12; ++m) ++t[m];
    return t;
}

// today_ is declared after this_year_, so the table is ready when it is read.
Calendar::Calendar(int16_t year, int16_t month, int16_t day)
    : year_(year),
      month_(month),
      day_(day),
      year_length_(is_leap_year(year) ? 366 : 365),
      this_year_(month_table(year)),
      next_year_(month_table(year + 1)),
      today_(day_number(this_year_, month >= 0 && month <= 12 ? month : 0, day)) {}

}  // namespace checker
