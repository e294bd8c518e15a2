#include "console/dos/date_text.h"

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

bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::optional<Date> parse_date_text(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    Date date{};
    if (!digits(text.substr(0, 4), &date.year) || !digits(text.substr(5, 2), &date.month) ||
        !digits(text.substr(8, 2), &date.day))
        return std::nullopt;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.month < 1 || date.month > 12 || date.day < 1) return std::nullopt;
    const int last = kDays[date.month - 1] + (date.month == 2 && leap_year(date.year) ? 1 : 0);
    if (date.day > last) return std::nullopt;
    return date;
}

}  // namespace dos
