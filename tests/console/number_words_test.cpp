// Numbers in the programs' English texts: words up to twelve, digits with
// the English suffixes beyond, the teens of every hundred taking "th".
#include <gtest/gtest.h>

#include "console/number_words.h"

namespace {

TEST(NumberWords, WordsThenDigitsWithTheirSuffixes) {
    const struct {
        long n;
        const char* number;
        const char* ordinal;
    } cases[] = {
        {0, "zero", "zeroth"},  {1, "one", "first"},    {2, "two", "second"},   {3, "three", "third"},
        {5, "five", "fifth"},   {9, "nine", "ninth"},   {10, "ten", "tenth"},   {12, "twelve", "twelfth"},
        {13, "13", "13th"},     {20, "20", "20th"},     {21, "21", "21st"},     {22, "22", "22nd"},
        {23, "23", "23rd"},     {24, "24", "24th"},     {100, "100", "100th"},  {101, "101", "101st"},
        {111, "111", "111th"},  {112, "112", "112th"},  {113, "113", "113th"},  {122, "122", "122nd"},
        {201, "201", "201st"},  {1011, "1011", "1011th"}, {1013, "1013", "1013th"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(con::number_word(c.n), c.number) << c.n;
        EXPECT_EQ(con::ordinal_word(c.n), c.ordinal) << c.n;
    }
}

}  // namespace
