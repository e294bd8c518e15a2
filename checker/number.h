// Decimal conversion of option texts and of the numbers in event data files:
// leading white space skipped, an optional sign, decimal digits up to the
// first other byte, no digits giving 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace checker {

namespace detail {

// Blank, or one of tab, line feed, vertical tab, form feed, carriage return.
inline bool is_space(char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Skips the white space and the sign; the index of the first digit (or of
// whatever follows), and whether the sign was "-".
inline std::size_t skip_prefix(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    return i;
}

}  // namespace detail

// The value as written, held at the bounds of int64_t when it is larger, so
// that a long run of digits never wraps into range.
int64_t decimal_value(std::string_view text);

// The value kept as a signed 16-bit number: its low 16 bits, read as signed.
// Inline: the data file reader converts three numbers for every entry.
inline int16_t decimal16(std::string_view text) {
    bool negative;
    uint16_t bits = 0;  // arithmetic modulo 65536 keeps exactly the low 16 bits
    for (std::size_t i = detail::skip_prefix(text, negative);
         i < text.size() && detail::is_digit(text[i]); ++i)
        bits = static_cast<uint16_t>(bits * 10u + static_cast<unsigned>(text[i] - '0'));
    return static_cast<int16_t>(negative ? static_cast<uint16_t>(0u - bits) : bits);
}

}  // namespace checker
