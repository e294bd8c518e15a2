#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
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

// The grammar with its places, against the C library's own conversion
// (strtoll in the C locale: the same white space, sign and digits, the text
// ending at a zero byte) on every short text over the tempting bytes and
// the other white space: the value, where the digits end, and whether text
// follows them. Fed in two pieces at every split, the scan reads the same.
TEST(NumberGrammar, AgreesWithTheCLibraryAndReadsTheSameInPieces) {
    const char bytes[] = {'0', '7', '9', '/', ':', '\xB9', ' ', '\t', '\v', '\f', '\r', '+', '-', 'x', '\0'};
    std::string text;
    long checked = 0;
    const auto each = [&](const auto& self) -> void {
        const eventfile::NumberReading r = eventfile::read_number(text);
        const std::string c_text = text.substr(0, text.find('\0'));  // the C library's text ends at a zero byte too
        char* past = nullptr;
        const long long c_value = std::strtoll(c_text.c_str(), &past, 10);
        const auto c_past = static_cast<std::size_t>(past - c_text.c_str());
        const std::string shown = "\"" + text + "\" (" + std::to_string(text.size()) + " bytes)";
        ASSERT_EQ(r.full, c_value) << shown;
        ASSERT_EQ(r.value, eventfile::decimal16(text)) << shown;
        ASSERT_EQ(r.end, c_text.size()) << shown;
        ASSERT_EQ(r.has_digits(), c_past != 0) << shown;
        if (r.has_digits()) {
            ASSERT_EQ(r.past_digits, c_past) << shown;
            ASSERT_EQ(r.negative, c_text.find('-') < r.first_digit) << shown;
        }
        bool after = false;
        for (std::size_t i = r.past_digits; i < c_text.size(); ++i)
            after = after || std::strchr(" \t\n\v\f\r", c_text[i]) == nullptr;
        ASSERT_EQ(r.text_after, after) << shown;
        for (std::size_t cut = 0; cut <= text.size() && text.size() <= 4; ++cut) {
            eventfile::NumberScan scan;
            scan.feed(std::string_view(text).substr(0, cut));
            scan.feed(std::string_view(text).substr(cut));
            const eventfile::NumberReading p = scan.reading();
            ASSERT_TRUE(p.value == r.value && p.full == r.full && p.first_digit == r.first_digit &&
                        p.past_digits == r.past_digits && p.end == r.end && p.text_after == r.text_after)
                << shown << " cut at " << cut;
        }
        ++checked;
        if (text.size() == 5) return;
        for (const char c : bytes) {
            text.push_back(c);
            self(self);
            text.pop_back();
        }
    };
    each(each);
    EXPECT_GT(checked, 700000);
}

TEST(NumberGrammar, WhereThePartsLie) {
    const struct {
        std::string text;
        int16_t value;
        std::size_t first, past, end;
        bool after, alone;
    } cases[] = {
        {"", 0, 0, 0, 0, false, false},
        {"  \t", 0, 3, 3, 3, false, false},
        {"\f3", 3, 1, 2, 2, false, true},
        {" -12 \r", -12, 2, 4, 6, false, true},
        {"+ 5", 0, 1, 1, 3, true, false},
        {"12th", 12, 0, 2, 4, true, false},
        {"May", 0, 0, 0, 3, true, false},
        {std::string("12\0x", 4), 12, 0, 2, 2, false, true},  // the zero byte ends the text
        {std::string("\0" "5", 2), 0, 0, 0, 0, false, false},
        {"70000", 4464, 0, 5, 5, false, true},
        {"1 2", 1, 0, 1, 3, true, false},
    };
    for (const auto& c : cases) {
        const eventfile::NumberReading r = eventfile::read_number(c.text);
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.first_digit, c.first) << c.text;
        EXPECT_EQ(r.past_digits, c.past) << c.text;
        EXPECT_EQ(r.end, c.end) << c.text;
        EXPECT_EQ(r.text_after, c.after) << c.text;
        EXPECT_EQ(r.number_alone(), c.alone) << c.text;
    }
    // Once text has come, no byte makes the line a number alone again.
    eventfile::NumberScan scan;
    scan.feed(" 12");
    EXPECT_TRUE(scan.reading().number_alone());
    scan.feed(" x");
    EXPECT_FALSE(scan.reading().number_alone());
    scan.feed(" 3");
    EXPECT_FALSE(scan.reading().number_alone());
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
