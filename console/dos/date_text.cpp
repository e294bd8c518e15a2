#include "console/dos/date_text.h"

#include <chrono>

namespace dos {
namespace {

// Digits only; false when `text` holds anything else.
bool digits(std::string_view text, int* out) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    *out = value;
    return true;
}

}  // namespace

std::optional<Date> parse_date_text(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    Date date{};
    if (!digits(text.substr(0, 4), &date.year) || !digits(text.substr(5, 2), &date.month) ||
        !digits(text.substr(8, 2), &date.day))
        return std::nullopt;
    // The standard library's Gregorian calendar says whether the day is real.
    const std::chrono::year_month_day ymd{std::chrono::year(date.year),
                                          std::chrono::month(static_cast<unsigned>(date.month)),
                                          std::chrono::day(static_cast<unsigned>(date.day))};
    if (!ymd.ok()) return std::nullopt;
    return date;
}

}  // namespace dos
