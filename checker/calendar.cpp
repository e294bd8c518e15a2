#include "checker/calendar.h"

namespace checker {
namespace {

int16_t i16(int v) { return static_cast<int16_t>(v); }

}  // namespace

bool is_leap_year(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

Calendar::MonthTable Calendar::month_table(int year) {
    MonthTable t = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (is_leap_year(year))
        for (std::size_t m = 3; m <= 12; ++m) ++t[m];
    return t;
}

int16_t Calendar::day_number(const MonthTable& table, int16_t month, int16_t day) {
    // The day is not held to its month's length: it counts on into the next.
    return i16(table[static_cast<std::size_t>(month)] + day);
}

Calendar::Calendar(int16_t year, int16_t month, int16_t day)
    : year_(year),
      month_(month),
      day_(day),
      year_length_(is_leap_year(year) ? 366 : 365),
      this_year_(month_table(year)),
      next_year_(month_table(year + 1)),
      today_(day_number(this_year_, month >= 0 && month <= 12 ? month : 0, day)) {}

std::optional<int16_t> Calendar::due(int16_t window, int16_t month, int16_t day,
                                     int16_t year) const {
    if (month < 0 || month > 12) return std::nullopt;
    const int16_t d = day_number(this_year_, month, day);
    const int16_t last = i16(today_ + window);  // the window's last day
    const bool next_year = d < today_;

    // A date that has passed this year falls in next year, counted on from
    // this year's real length with next year's own calendar; it can be in the
    // window only when the window runs past the end of the year.
    int16_t adjusted = d;
    if (next_year) {
        if (last <= year_length_) return std::nullopt;
        adjusted = i16(year_length_ + day_number(next_year_, month, day));
    }
    if (adjusted < today_ || adjusted > last) return std::nullopt;

    if (year != 0 && year != (next_year ? i16(year_ + 1) : year_)) return std::nullopt;
    return adjusted;
}

}  // namespace checker
