/*
 * Picks a word from a table for 0 to 12 and falls back to digits outside that range, with an
 * English suffix for ordinals.
 */
#include "console/number_words.h"

namespace con {
namespace {

// Both tables are indexed by the number itself, so this count must match their entries: a missing
// string would leave a null pointer.
constexpr long kWords = 13;
constexpr const char* kNumbers[kWords] = {"zero", "one", "two",   "three", "four",  "five",  "six",
                                          "seven", "eight", "nine", "ten", "eleven", "twelve"};
constexpr const char* kOrdinals[kWords] = {"zeroth",  "first",  "second", "third", "fourth",
                                           "fifth",   "sixth",  "seventh", "eighth", "ninth",
                                           "tenth",   "eleventh", "twelfth"};

}  // namespace

std::string number_word(long n) { return n >= 0 && n < kWords ? kNumbers[n] : std::to_string(n); }

std::string ordinal_word(long n) {
    if (n >= 0 && n < kWords) return kOrdinals[n];
    const long last_two = (n < 0 ? -n : n) % 100;
    const long last = last_two % 10;
    // 11 to 13 are tested first because they break the last-digit rule: 111 gives "th", while 121
    // gives "st".
    const char* suffix = last_two >= 11 && last_two <= 13 ? "th"
                         : last == 1                      ? "st"
                         : last == 2                      ? "nd"
                         : last == 3                      ? "rd"
                                                          : "th";
    return std::to_string(n) + suffix;
}

}  // namespace con
