// Dates as vnt takes and writes them (YYYY-MM-DD), today's date, and the
// checker's calendar for a given today.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "eventfile/calendar.h"

namespace vnt {

using Date = std::chrono::year_month_day;

// The years a date may name here: the checker's dates have four digits.
constexpr int kFirstYear = 1000, kLastYear = 9999;

// A year the checker lists an entry of: 0 (every year) or four digits.
constexpr bool listable_year(int year) { return year == 0 || (year >= kFirstYear && year <= kLastYear); }

// "YYYY-MM-DD" naming a real date of kFirstYear to kLastYear, else nothing.
std::optional<Date> parse_iso_date(std::string_view text);
std::string iso_text(Date d);

// Today's local date, through the C library (so a pinned clock pins it).
Date local_today();

Date add_days(Date d, long days);
long days_between(Date from, Date to);  // to - from

// The checker's calendar with `today` as its today.
eventfile::Calendar calendar_on(Date today);

}  // namespace vnt
