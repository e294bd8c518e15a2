#include <gtest/gtest.h>

#include <array>
#include <random>

#include "eventfile/byte_search.h"

namespace {

// Against a plain search, over bytes that tempt the word arithmetic (the
// byte sought, its neighbours, 0, 0x80 and up), every start and length.
TEST(FindByte, MatchesAPlainSearch) {
    std::mt19937 rng(7);
    const unsigned char pool[] = {'\n', '\v', '\t', 0, 1, 0x80, 0x8A, 0xFF, 'a', '*', '+', ')'};
    std::array<char, 96 + eventfile::kSearchSlack> buf{};
    for (int round = 0; round < 2000; ++round) {
        for (char& c : buf) c = static_cast<char>(pool[rng() % sizeof pool]);
        const char sought = round % 3 == 0 ? '\n' : round % 3 == 1 ? '\0' : '*';
        const std::size_t start = rng() % 32;
        for (std::size_t n = 0; n <= 64; ++n) {
            std::size_t expected = n;
            for (std::size_t i = 0; i < n; ++i)
                if (buf[start + i] == sought) { expected = i; break; }
            ASSERT_EQ(eventfile::find_byte(buf.data() + start, n, sought), expected)
                << "round " << round << " start " << start << " n " << n;
        }
    }
}

}  // namespace
