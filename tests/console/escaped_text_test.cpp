// Text from outside in a message on standard error: control characters are
// shown escaped, whatever encoding they come in; everything else stays.
#include <gtest/gtest.h>

#include <string>

#include "console/escaped_text.h"

namespace {

TEST(EscapedText, ControlCharactersAreShownAndTheRestStays) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"C:\\MOXIL\\DUEWATCH.VNT", "C:\\MOXIL\\DUEWATCH.VNT"},  // backslashes stand
        {"caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x93\x85", "caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x93\x85"},
        {"a\x1b[31mred", "a\\x1B[31mred"},
        {"line\nfeed\r\t\a\b", "line\\x0Afeed\\x0D\\x09\\x07\\x08"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7F"},
        {"csi\x9b" "2J", "csi\\x9B2J"},                        // a lone C1 byte: no UTF-8
        {"c1 \xc2\x9b" "2J", "c1 \\u009B2J"},                  // C1 encoded as UTF-8
        {"\xe2\x80\xae" "txt.exe", "\\u202Etxt.exe"},          // right-to-left override
        {"iso\xe2\x81\xa6late\xe2\x81\xa9", "iso\\u2066late\\u2069"},
        {"zero\xe2\x80\x8bwidth\xef\xbb\xbf", "zero\\u200Bwidth\\uFEFF"},
        {"line\xe2\x80\xa8sep", "line\\u2028sep"},
        {"\x82" "cole", "\\x82cole"},                           // CP437 bytes of a DOS name
        {"cut \xe2\x80", "cut \\xE2\\x80"},
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(con::escaped_text(c.text), c.shown) << c.shown;
}

}  // namespace
