#include <gtest/gtest.h>

#include <array>
#include <string>

#include "eventfile/event_reader.h"
#include "eventfile/number.h"

namespace {

struct Case {
    const char* text;
    int64_t value;
    int16_t kept;  // low 16 bits, signed
};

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
        EXPECT_EQ(eventfile::decimal_value(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(eventfile::decimal16(c.text), c.kept) << '"' << c.text << '"';
    }
}

TEST(DecimalConversion, LongDigitRunsKeepTheirLowBits) {
    // 10^20 mod 65536 = 0, so "1" then twenty zeros keeps 0; one more digit 7
    // gives 10^21 + 7, whose low 16 bits are 7.
    EXPECT_EQ(eventfile::decimal16("100000000000000000000"), 0);
    EXPECT_EQ(eventfile::decimal16("1000000000000000000007"), 7);
    EXPECT_EQ(eventfile::decimal_value("-1000000000000000000007"), -INT64_MAX);
}

// Every line of up to six bytes over bytes that tempt the word-wise
// conversion (digits and their neighbours '/' and ':', the same low nibbles
// with other high ones, blanks, signs, line ends, zero): the number line
// conversion must give exactly the general conversion.
const char kTempting[] = {'0', '5', '9', '/', ':', '\x15', '\xB9', ' ', '-', '\r', '\n', '\0'};

template <class F>
void for_each_line(std::size_t longest, F f) {
    std::string line;
    const auto grow = [&](const auto& self) -> void {
        f(line);
        if (line.size() == longest) return;
        for (const char c : kTempting) {
            line.push_back(c);
            self(self);
            line.pop_back();
        }
    };
    grow(grow);
}

TEST(NumberLines, WordWiseConversionMatchesTheGeneralOne) {
    for_each_line(6, [](const std::string& line) {
        std::array<char, 16> buf{};  // the line and readable bytes behind it
        std::copy(line.begin(), line.end(), buf.begin());
        const std::string_view view(buf.data(), line.size());
        ASSERT_EQ(eventfile::detail::number_value(view), eventfile::decimal16(view))
            << '"' << line << '"';
    });
}

TEST(NumberLines, ThreeLinesTakenTogetherMatchTheGeneralConversion) {
    // Every usual triple (one to four digits and "\r\n" each) is taken
    // together, with the values the general conversion gives; a triple
    // with any other line is left to the line by line conversion.
    const std::string usual[] = {"7\r\n", "12\r\n", "365\r\n", "2026\r\n", "0000\r\n", "9999\r\n"};
    const std::string other[] = {"\r\n", " 7\r\n", "+7\r\n", "7 \r\n", "12345\r\n", "1:\r\n", "7\n",
                                 "7\r\r\n", "-3\r\n", "\x39\xB9\r\n"};
    const auto check = [](const std::string& a, const std::string& b, const std::string& c, bool taken) {
        const std::string joined = a + b + c;
        std::array<char, 64> buf{};
        std::copy(joined.begin(), joined.end(), buf.begin());
        const std::array<std::string_view, 3> lines = {std::string_view(buf.data(), a.size()),
                                                      std::string_view(buf.data() + a.size(), b.size()),
                                                      std::string_view(buf.data() + a.size() + b.size(), c.size())};
        int16_t values[3] = {-1, -1, -1};
        const bool ok = eventfile::detail::short_number_values(lines[0], lines[1], lines[2], values);
        EXPECT_EQ(ok, taken) << a << b << c;
        if (ok) {
            for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(values[k], eventfile::decimal16(lines[k])) << k;
        }
    };
    for (const auto& a : usual)
        for (const auto& b : usual)
            for (const auto& c : usual) check(a, b, c, a.size() + b.size() + c.size() <= 16);
    for (const auto& odd : other)
        for (const auto& usual_line : usual) {
            check(odd, usual_line, usual_line, false);
            check(usual_line, odd, usual_line, false);
            check(usual_line, usual_line, odd, false);
        }
}

}  // namespace
