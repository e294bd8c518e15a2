#include "vnt/dates.h"

#include <cstdio>
#include <ctime>

namespace vnt {

using namespace std::chrono;

std::optional<Date> parse_iso_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < lengths[k]; ++i) {
            const char c = text[starts[k] + i];
            if (c < '0' || c > '9') return std::nullopt;
            parts[k] = parts[k] * 10 + (c - '0');
        }
    const Date d{year(parts[0]), month(static_cast<unsigned>(parts[1])),
                 day(static_cast<unsigned>(parts[2]))};
    if (!d.ok() || parts[0] < kFirstYear || parts[0] > kLastYear) return std::nullopt;
    return d;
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
    return Date{year(tm.tm_year + 1900), month(static_cast<unsigned>(tm.tm_mon + 1)),
                day(static_cast<unsigned>(tm.tm_mday))};
}

Date add_days(Date d, long days) { return Date{sys_days(d) + std::chrono::days(days)}; }

long days_between(Date from, Date to) {
    return static_cast<long>((sys_days(to) - sys_days(from)).count());
}

checker::Calendar calendar_on(Date today) {
    return checker::Calendar(static_cast<int16_t>(static_cast<int>(today.year())),
                             static_cast<int16_t>(static_cast<unsigned>(today.month())),
                             static_cast<int16_t>(static_cast<unsigned>(today.day())));
}

}  // namespace vnt
