/*
 * Converts between ISO date text, chrono dates and the checker's calendar, and takes today from
 * the C library's local time. Arithmetic goes through sys_days, a plain count of days, so month
 * ends and leap years need no code here.
 */
#include "vnt/dates.h"

#include <cstdio>
#include <ctime>

#include "console/dos/date_text.h"

namespace vnt {

using namespace std::chrono;

std::optional<Date> parse_iso_date(std::string_view text) {
    const std::optional<dos::Date> d = dos::parse_date_text(text);
    // The range is tested on the plain number, before it goes into the chrono types: 1000 passes,
    // 999 gives nothing.
    if (!d || d->year < kFirstYear || d->year > kLastYear) return std::nullopt;
    return Date{year(d->year), month(static_cast<unsigned>(d->month)),
                day(static_cast<unsigned>(d->day))};
}

std::string iso_text(Date d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

Date local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0: 126 and 0 mean January 2026.
    return Date{year(tm.tm_year + 1900), month(static_cast<unsigned>(tm.tm_mon + 1)),
                day(static_cast<unsigned>(tm.tm_mday))};
}

// 2024-02-28 plus 2 days gives 2024-03-01.
Date add_days(Date d, long days) { return Date{sys_days(d) + std::chrono::days(days)}; }

long days_between(Date from, Date to) {
    return static_cast<long>((sys_days(to) - sys_days(from)).count());
}

eventfile::Calendar calendar_on(Date today) {
    return eventfile::Calendar(static_cast<int16_t>(static_cast<int>(today.year())),
                             static_cast<int16_t>(static_cast<unsigned>(today.month())),
                             static_cast<int16_t>(static_cast<unsigned>(today.day())));
}

}  // namespace vnt
