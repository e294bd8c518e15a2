// The checker's calendar: day numbers (1 for 1 January), today's day number
// and the test that decides whether an occurrence falls within the
// look-ahead window, giving its adjusted day number (today's day number plus
// the days remaining). Leap years follow the Gregorian rule. All values are
// signed 16-bit numbers, as the data file gives them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace checker {

bool is_leap_year(int year);

class Calendar {
public:
    Calendar(int16_t year, int16_t month, int16_t day);

    int16_t year() const { return year_; }
    int16_t month() const { return month_; }
    int16_t day() const { return day_; }
    int16_t today() const { return today_; }  // today's day number

    // The adjusted day number of an occurrence that is due within `window`
    // days from today (both ends included), or nothing. Year 0 recurs every
    // year; any other year must be the one the occurrence falls in. A month
    // outside 0..12 is never due.
    std::optional<int16_t> due(int16_t window, int16_t month, int16_t day, int16_t year) const;

private:
    using MonthTable = std::array<int16_t, 13>;  // days before each month; entry 0 is 0
    static MonthTable month_table(int year);
    static int16_t day_number(const MonthTable& table, int16_t month, int16_t day);

    int16_t year_, month_, day_;
    int16_t year_length_;
    MonthTable this_year_, next_year_;
    int16_t today_;
};

}  // namespace checker
