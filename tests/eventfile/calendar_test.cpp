/*
 * Checks the date arithmetic that decides whether a yearly event falls within a number of days
 * from today. A Calendar is built from today's date, gives today's day number in the year, and
 * answers due() with an adjusted day number or nothing. That number runs on past the end of the
 * year for dates in the next one, so subtracting today's number gives the days remaining. Month
 * lengths and leap years are compared with the standard library's calendar, while the window rules
 * are fixed by a table of cases.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "eventfile/calendar.h"

namespace {

using eventfile::Calendar;

struct Today {
    int16_t year, month, day;
};

// 1 March tells the leap years apart: it is day 31 + 28 + 1 = 60 in a common year and 61 in a leap
// year. 1900 and 2100 are common though divisible by 4, while 2000 is a leap year.
TEST(Calendar, TodaysDayNumber) {
    const struct {
        Today today;
        int16_t day_number;
    } cases[] = {
        {{2026, 1, 1}, 1},     {{2026, 3, 1}, 60},    {{2026, 12, 16}, 350},
        {{2026, 12, 31}, 365}, {{2024, 3, 1}, 61},    {{2028, 3, 1}, 61},
        {{2028, 12, 31}, 366}, {{2029, 1, 1}, 1},     {{1980, 12, 31}, 366},
        {{2000, 3, 1}, 61},    {{2100, 3, 1}, 60},    {{1900, 3, 1}, 60},
        {{2008, 3, 1}, 61},    {{2012, 3, 1}, 61},    {{1976, 3, 1}, 61},
    };
    for (const auto& c : cases) {
        const Calendar cal(c.today.year, c.today.month, c.today.day);
        EXPECT_EQ(cal.today(), c.day_number) << c.today.year << "-" << c.today.month << "-"
                                             << c.today.day;
    }
}

// Leap years, month lengths and the days before each month, against the
// Gregorian calendar of the standard library.
TEST(Calendar, MonthsAndYearsAsTheGregorianCalendarHasThem) {
    using namespace std::chrono;
    // The Gregorian rule repeats every 400 years, so this range covers the full cycle twice.
    for (int y = 1600; y <= 2400; ++y) {
        const bool leap = eventfile::is_leap_year(y);
        ASSERT_EQ(leap, year(y).is_leap()) << y;
        for (unsigned m = 1; m <= 12; ++m) {
            // The distance in days from 1 January to the first of the month, for example 60 for
            // March in a leap year.
            const auto before = (sys_days(year(y) / month(m) / 1) - sys_days(year(y) / January / 1)).count();
            EXPECT_EQ(eventfile::days_before_month(static_cast<int>(m), leap), before) << y << "-" << m;
            EXPECT_EQ(eventfile::month_length(static_cast<int>(m), leap),
                      static_cast<int>(static_cast<unsigned>((year(y) / month(m) / last).day())))
                << y << "-" << m;
        }
    }
    // Month 0 counts as January.
    EXPECT_EQ(eventfile::days_before_month(0, true), 0);
}

// One question to due(). A year of 0 fits whichever year the date falls in; another value must
// equal that year in full, so 26 does not match 2026.
struct DueCase {
    const char* what;
    Today today;
    int16_t window;
    int16_t month, day, year;
    std::optional<int> remaining;  // adjusted day number minus today's; none: not due
};

// With today 16 December 2026, day 350, 10 January has passed this year and becomes 10 + 365 =
// 375, which is 25 days away. 15 January gives 30 and is the last day in a window of 30. Next
// year's own leap rule counts for its dates: from 31 December 2027, 1 March 2028 is 61 days away,
// so a window of 60 misses it. Day 0 of January is not moved on when today plus the window, 10 +
// 355, ends with the year.
const DueCase kDue[] = {
    // Common years whose next year is common too.
    {"N 0: today only", {2026, 6, 10}, 0, 6, 10, 0, 0},
    {"N 0: tomorrow is out", {2026, 6, 10}, 0, 6, 11, 0, std::nullopt},
    {"N 0: yesterday is out", {2026, 6, 10}, 0, 6, 9, 0, std::nullopt},
    {"T 350 N 30: today with this year", {2026, 12, 16}, 30, 12, 16, 2026, 0},
    {"T 350 N 30: end of year", {2026, 12, 16}, 30, 12, 31, 0, 15},
    {"T 350 N 30: end of year, next year's number", {2026, 12, 16}, 30, 12, 31, 2027, std::nullopt},
    {"T 350 N 30: 10 January", {2026, 12, 16}, 30, 1, 10, 0, 25},
    {"T 350 N 30: 10 January next year", {2026, 12, 16}, 30, 1, 10, 2027, 25},
    {"T 350 N 30: 10 January this year", {2026, 12, 16}, 30, 1, 10, 2026, std::nullopt},
    {"T 350 N 30: last day of the window", {2026, 12, 16}, 30, 1, 15, 0, 30},
    {"T 350 N 30: past the window", {2026, 12, 16}, 30, 1, 16, 0, std::nullopt},
    {"T 350 N 30: yesterday", {2026, 12, 16}, 30, 12, 15, 0, std::nullopt},
    {"today with next year's number", {2026, 12, 16}, 365, 12, 16, 2027, std::nullopt},
    {"passed this year with this year's number", {2026, 12, 16}, 365, 6, 1, 2026, std::nullopt},
    {"N 365: yesterday next year", {2026, 12, 16}, 365, 12, 15, 0, 364},
    {"N 365: yesterday with next year's number", {2026, 12, 16}, 365, 12, 15, 2027, 364},
    {"N 999: yesterday", {2026, 12, 16}, 999, 12, 15, 0, 364},
    {"N 999: June next year", {2026, 12, 16}, 999, 6, 1, 2027, 167},
    {"two-digit year", {2026, 12, 16}, 999, 12, 20, 26, std::nullopt},
    {"29 February in a common year is 1 March", {2026, 2, 20}, 30, 2, 29, 0, 9},
    {"1 March in a common year", {2026, 2, 20}, 30, 3, 1, 0, 9},
    {"30 February counts on into March", {2026, 2, 20}, 30, 2, 30, 0, 10},
    {"month 0 takes no days before it", {2026, 1, 1}, 30, 0, 5, 0, 4},
    {"month 13 is never due", {2026, 1, 1}, 365, 13, 1, 0, std::nullopt},
    {"month -1 is never due", {2026, 1, 1}, 365, -1, 1, 0, std::nullopt},
    {"a day number of 0 with a window inside the year", {2026, 1, 10}, 355, 1, 0, 0, std::nullopt},
    // Leap years by the Gregorian rule, days remaining as calendar differences.
    {"2024: 29 February", {2024, 2, 28}, 30, 2, 29, 0, 1},
    {"2024: 1 March", {2024, 2, 28}, 30, 3, 1, 2024, 2},
    {"2028: 29 February with year 0", {2028, 2, 1}, 30, 2, 29, 0, 28},
    {"2028: 1 March", {2028, 2, 1}, 30, 3, 1, 0, 29},
    {"31 December 2028: New Year is a day away", {2028, 12, 31}, 30, 1, 1, 0, 1},
    {"31 December 2028: New Year, 2029", {2028, 12, 31}, 30, 1, 1, 2029, 1},
    {"31 December 2028: today", {2028, 12, 31}, 30, 12, 31, 2028, 0},
    {"31 December 2028, N 0: New Year is out", {2028, 12, 31}, 0, 1, 1, 0, std::nullopt},
    {"31 December 2028: 30 January", {2028, 12, 31}, 30, 1, 30, 0, 30},
    {"31 December 2028: 31 January is out", {2028, 12, 31}, 30, 1, 31, 0, std::nullopt},
    {"1 January 2029: 31 December", {2029, 1, 1}, 364, 12, 31, 0, 364},
    {"1 January 2029: yesterday was last year", {2029, 1, 1}, 365, 12, 31, 2028, std::nullopt},
    {"31 December 2027: 29 February 2028", {2027, 12, 31}, 60, 2, 29, 0, 60},
    {"31 December 2027: 1 March 2028", {2027, 12, 31}, 60, 3, 1, 2028, std::nullopt},
    {"31 December 2027: 1 March 2028, N 61", {2027, 12, 31}, 61, 3, 1, 2028, 61},
    {"1 March 2028 to 28 February 2029", {2028, 3, 1}, 365, 2, 28, 2029, 364},
    {"1 March 2028: the same date in 2029 fails the year test", {2028, 3, 1}, 365, 3, 1, 2029, std::nullopt},
    {"2100 is a common year", {2100, 2, 28}, 30, 3, 1, 0, 1},
    {"2000 is a leap year", {2000, 2, 28}, 30, 3, 1, 0, 2},
};

TEST(Calendar, DueWithinTheWindow) {
    for (const DueCase& c : kDue) {
        const Calendar cal(c.today.year, c.today.month, c.today.day);
        const auto adjusted = cal.due(c.window, c.month, c.day, c.year);
        // Stays empty when the date is not due, which keeps that apart from 0, due today.
        std::optional<int> remaining;
        if (adjusted) remaining = *adjusted - cal.today();
        EXPECT_EQ(remaining, c.remaining) << c.what;
    }
}

}  // namespace
