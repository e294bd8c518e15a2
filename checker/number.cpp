/*
 * Scans decimal text once into a capped 64-bit magnitude and a wrapped 16-bit one, from which the
 * two conversions pick. Scanning stops at the first non-digit, so "12/5" gives 12.
 */
#include "checker/number.h"

#include <limits>

namespace checker {
namespace {

struct Scanned {
    bool negative = false;
    uint64_t magnitude = 0;  // held at its maximum once it would pass it
    uint16_t low16 = 0;      // the magnitude modulo 65536
};

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

Scanned scan(std::string_view text) {
    Scanned s;
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        s.negative = text[i] == '-';
        ++i;
    }
    // Holding at the largest int64_t lets decimal_value negate the result without overflow.
    constexpr uint64_t kHold = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<unsigned>(text[i] - '0');
        // Wrapping at each step keeps the true low bits: 7000 followed by a 0 makes 70000, kept as
        // 4464.
        s.low16 = static_cast<uint16_t>(s.low16 * 10u + digit);
        // Tested before multiplying, since the product could wrap.
        if (s.magnitude > (kHold - digit) / 10)
            s.magnitude = kHold;
        else
            s.magnitude = s.magnitude * 10 + digit;
    }
    return s;
}

}  // namespace

int64_t decimal_value(std::string_view text) {
    const Scanned s = scan(text);
    const auto v = static_cast<int64_t>(s.magnitude);
    return s.negative ? -v : v;
}

int16_t decimal16(std::string_view text) {
    const Scanned s = scan(text);
    // Negating modulo 65536 turns 1 into 65535, which reads as -1.
    const uint16_t bits = s.negative ? static_cast<uint16_t>(0u - s.low16) : s.low16;
    return static_cast<int16_t>(bits);
}

}  // namespace checker
