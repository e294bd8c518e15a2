// Decimal conversion of option texts and of the numbers in event data files:
// leading white space skipped, an optional sign, decimal digits up to the
// first other byte, no digits giving 0. The text ends at a zero byte, where
// the conversion stops as at any other byte that is not a digit.
//
// read_number() is the grammar itself, with where each part lies: what the
// checker reads from a number line, for the tools that report on it. The
// reader's own conversions (decimal16 here, number_value in the reader) are
// its fast forms and give the same values.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace eventfile {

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

// Short runs of digits taken as one word, without a branch per byte: the
// data file reader's usual number line. `count` is 1 to 4, and four bytes
// may be read at p.
namespace digits4 {

// The digits' values in place of the characters, moved up so that the bytes
// beyond `count` fall off the top and zeros, leading zeros, come in below.
inline uint32_t values(const char* p, unsigned count) {
    static_assert(std::endian::native == std::endian::little, "bytes are taken lowest first");
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return (word ^ 0x30303030u) << (32 - 8 * count);
}

// True when the `count` bytes at p are all decimal digits.
inline bool all_digits(const char* p, unsigned count) {
    // A byte holds a digit's value when its high nibble is clear and adding
    // 6 does not reach 16; no byte then carries into the next.
    const uint32_t x = values(p, count);
    return ((x & 0xF0F0F0F0u) | ((x + 0x06060606u) & 0x10101010u)) == 0;
}

// The number the `count` digits at p make.
inline uint16_t value(const char* p, unsigned count) {
    // Neighbouring digits joined into pairs (10 * 256 + 1), then the pairs
    // (100 * 65536 + 1), the value left in the upper half.
    const uint32_t pairs = ((values(p, count) * 2561) >> 8) & 0x00FF00FFu;
    return static_cast<uint16_t>((pairs * 6553601) >> 16);
}

}  // namespace digits4

// What the conversion reads from a text, and where.
struct NumberReading {
    int16_t value = 0;  // what the checker keeps: the low 16 bits, read as signed
    int64_t full = 0;   // the value as written, held at the bounds of int64_t
    // The digits are [first_digit, past_digits); without digits both are
    // where they would have begun (after the white space and the sign).
    std::size_t first_digit = 0, past_digits = 0;
    std::size_t end = 0;  // where the conversion's text ends: a zero byte, or the end
    bool negative = false;
    // Anything but white space between the digits (or, without digits,
    // where they would have begun) and `end`: text the conversion ignores.
    bool text_after = false;

    bool has_digits() const { return past_digits > first_digit; }
    // A number and nothing else: white space, an optional sign, digits,
    // white space.
    bool number_alone() const { return has_digits() && !text_after; }
};

// The grammar fed in pieces, for a text that is not held whole (a line
// longer than any read).
class NumberScan {
public:
    void feed(std::string_view piece);
    // What the bytes fed so far read as, were the text to end here.
    NumberReading reading() const;

private:
    enum class Phase { kSpace, kSign, kDigits, kAfter, kEnded };
    Phase phase_ = Phase::kSpace;
    NumberReading r_;
    std::size_t fed_ = 0;
    uint16_t bits_ = 0;       // the digits modulo 65536
    uint64_t magnitude_ = 0;  // held once it would pass INT64_MAX
};

NumberReading read_number(std::string_view text);

// The value as written, held at the bounds of int64_t when it is larger, so
// that a long run of digits never wraps into range.
inline int64_t decimal_value(std::string_view text) { return read_number(text).full; }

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

}  // namespace eventfile
