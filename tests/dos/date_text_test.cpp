// Dates written YYYY-MM-DD: real Gregorian days only, any year.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/dos/date_text.h"

namespace {

// Checks parse_date_text in two steps, first which texts it accepts at all, then which fields one
// accepted text yields.
TEST(DateText, RealDaysOnly) {
    struct Case { const char* text; bool ok; };
    // 400 divides 2000, so it has a February 29; 2100 is divisible by 100 but not by 400, so it
    // has none.
    const Case cases[] = {
        {"2026-12-22", true},  {"2000-02-29", true},  {"2024-02-29", true},
        {"2100-02-29", false}, {"2026-02-29", false}, {"2026-04-31", false},
        {"2026-13-01", false}, {"2026-00-10", false}, {"2026-01-00", false},
        {"2026-1-01", false},  {"20261222", false},   {"2026-12-2x", false},
        {"+026-12-22", false}, {"2026--1-01", false}, {"2026/12/22", false},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::parse_date_text(c.text).has_value(), c.ok) << c.text;
}

TEST(DateText, GivesTheDay) {
    const std::optional<dos::Date> d = dos::parse_date_text("1999-12-31");
    // Stops the test here on an empty result, as the lines below dereference it.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->year, 1999);
    EXPECT_EQ(d->month, 12);
    EXPECT_EQ(d->day, 31);
}

}  // namespace
