/*
 * Checks decimal parsing over a table of texts, each compared as a clamped 64-bit value and as the
 * signed low 16 bits, then over digit runs too long for 64 bits.
 */
#include <gtest/gtest.h>

#include "checker/number.h"

namespace {

struct Case {
    const char* text;
    int64_t value;
    int16_t kept;  // low 16 bits, signed
};

// The 16-bit column wraps instead of clamping: 40000 - 65536 = -25536. The 26 nines are 10^26 - 1,
// and 65536 divides 10^26, so the low bits are all ones, which is -1.
const Case kCases[] = {
    {"", 0, 0},
    {"abc", 0, 0},
    {"-", 0, 0},
    {"+", 0, 0},
    {"12", 12, 12},
    {"  \t\r\n\v\f42\r\n", 42, 42},
    {"+7", 7, 7},
    {"-3", -3, -3},
    {"-0", 0, 0},
    {"12abc", 12, 12},
    {"1 2", 1, 1},
    {"- 5", 0, 0},
    {"+-5", 0, 0},
    {"365", 365, 365},
    {"32767", 32767, 32767},
    {"32768", 32768, -32768},
    {"40000", 40000, -25536},
    {"70000", 70000, 4464},
    {"-40000", -40000, 25536},
    {"99999999999999999999999999", INT64_MAX, static_cast<int16_t>(0xFFFF)},
};

TEST(DecimalConversion, ValueAndSixteenBitRetention) {
    for (const Case& c : kCases) {
        EXPECT_EQ(checker::decimal_value(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(checker::decimal16(c.text), c.kept) << '"' << c.text << '"';
    }
}

TEST(DecimalConversion, LongDigitRunsKeepTheirLowBits) {
    // 10^20 mod 65536 = 0, so "1" then twenty zeros keeps 0; one more digit 7
    // gives 10^21 + 7, whose low 16 bits are 7.
    EXPECT_EQ(checker::decimal16("100000000000000000000"), 0);
    EXPECT_EQ(checker::decimal16("1000000000000000000007"), 7);
    EXPECT_EQ(checker::decimal_value("-1000000000000000000007"), -INT64_MAX);
}

}  // namespace
