// The checker's calendar: day numbers (1 for 1 January), today's day number
// and the test that decides whether an occurrence falls within the
// look-ahead window, giving its adjusted day number (today's day number plus
// the days remaining). Leap years follow the Gregorian rule. All values are
// signed 16-bit numbers, as the data file gives them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace eventfile {

bool is_leap_year(int year);

// The days of a year before the first of `month` (1 to 12; 0 counts as
// January, as the checker counts it).
int days_before_month(int month, bool leap);
// The days of `month` (1 to 12).
int month_length(int month, bool leap);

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
    static int16_t day_number(const MonthTable& table, int16_t month, int16_t day) {
        // The day is not held to its month's length: it counts on into the next.
        return static_cast<int16_t>(table[static_cast<std::size_t>(month)] + day);
    }

    int16_t year_, month_, day_;
    int16_t year_length_;
    MonthTable this_year_, next_year_;
    int16_t today_;
};

// Inline: the scan asks this of every occurrence in the data files.
inline std::optional<int16_t> Calendar::due(int16_t window, int16_t month, int16_t day,
                                            int16_t year) const {
    const auto i16 = [](int v) { return static_cast<int16_t>(v); };
    if (month < 0 || month > 12) return std::nullopt;
    // A year that is neither this one nor the next can never match: the
    // usual case for a past occurrence, settled before any arithmetic.
    if (year != 0 && year != year_ && year != i16(year_ + 1)) return std::nullopt;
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

}  // namespace eventfile
