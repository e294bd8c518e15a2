/*
 * Converts decimal text with a state machine whose phase, position and sums persist between feed()
 * calls, so a number may be split across pieces at any byte. reading() completes a copy of the
 * state and can be called midway; a zero byte freezes the result.
 */
#include "eventfile/number.h"

#include <limits>

namespace eventfile {

void NumberScan::feed(std::string_view piece) {
    constexpr uint64_t kHold = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (const char c : piece) {
        const std::size_t at = fed_++;
        if (phase_ == Phase::kEnded) continue;
        if (c == '\0') {
            // reading() takes fed_ as the end, so it must stand at the zero byte here, and the
            // phase may change only afterwards.
            fed_ = at;
            r_ = reading();
            fed_ = at + 1;
            phase_ = Phase::kEnded;
            continue;
        }
        switch (phase_) {
        case Phase::kSpace:
            if (detail::is_space(c)) break;
            if (c == '+' || c == '-') {
                r_.negative = c == '-';
                phase_ = Phase::kSign;
                break;
            }
            [[fallthrough]];
        case Phase::kSign:
            r_.first_digit = at;
            if (!detail::is_digit(c)) {
                r_.past_digits = at;
                if (!detail::is_space(c)) r_.text_after = true;
                phase_ = Phase::kAfter;
                break;
            }
            phase_ = Phase::kDigits;
            [[fallthrough]];
        case Phase::kDigits:
            if (detail::is_digit(c)) {
                const auto digit = static_cast<unsigned>(c - '0');
                bits_ = static_cast<uint16_t>(bits_ * 10u + digit);
                // Tests before multiplying, so the sum cannot overflow; once held at the bound it
                // stays there.
                magnitude_ = magnitude_ > (kHold - digit) / 10 ? kHold : magnitude_ * 10 + digit;
                break;
            }
            r_.past_digits = at;
            phase_ = Phase::kAfter;
            [[fallthrough]];
        case Phase::kAfter:
            if (!detail::is_space(c)) r_.text_after = true;
            break;
        case Phase::kEnded: break;
        }
    }
}

NumberReading NumberScan::reading() const {
    if (phase_ == Phase::kEnded) return r_;
    NumberReading r = r_;
    if (phase_ == Phase::kSpace || phase_ == Phase::kSign) r.first_digit = r.past_digits = fed_;
    if (phase_ == Phase::kDigits) r.past_digits = fed_;
    r.end = fed_;
    // Negated modulo 65536: "-40000" gives 25536 here, while full keeps -40000. Without a sign,
    // "65535" gives -1.
    r.value = static_cast<int16_t>(r.negative ? static_cast<uint16_t>(0u - bits_) : bits_);
    const auto v = static_cast<int64_t>(magnitude_);
    r.full = r.negative ? -v : v;
    return r;
}

NumberReading read_number(std::string_view text) {
    NumberScan scan;
    scan.feed(text);
    return scan.reading();
}

}  // namespace eventfile
