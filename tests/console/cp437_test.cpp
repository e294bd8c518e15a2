// Every byte through both character tables: a glyph that a terminal draws,
// never a control, in UTF-8 and as an ASCII stand-in.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "console/cp437.h"

namespace {

// The code point of a UTF-8 text that holds exactly one, well formed and in
// its shortest form; -1 otherwise.
long only_code_point(const std::string& s) {
    if (s.empty()) return -1;
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || s.size() != len) return -1;
    long cp = len == 1 ? b0 : b0 & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b >> 6) != 2) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    constexpr long kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

bool is_control(long cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

TEST(Cp437, EveryByteIsOneDrawableCodePointInUtf8) {
    std::set<long> seen;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        std::string out;
        con::append_glyph(out, static_cast<uint8_t>(b), true);
        const long cp = only_code_point(out);
        ASSERT_GE(cp, 0) << "not one code point";
        EXPECT_EQ(cp, static_cast<long>(con::cp437_to_unicode(static_cast<uint8_t>(b))));
        EXPECT_FALSE(is_control(cp));
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(cp, b);
        }
        // Byte 0 shows as a blank like 32; every other glyph is its own, and
        // leads back to its byte.
        if (b != 0) {
            EXPECT_TRUE(seen.insert(cp).second) << "glyph shared";
        }
        if (b >= 0x20 && b != 0x7F) {
            EXPECT_EQ(con::unicode_to_cp437(static_cast<char32_t>(cp)), b);
        }
    }
}

TEST(Cp437, EveryByteIsOnePrintableAsciiStandIn) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        std::string out;
        con::append_glyph(out, static_cast<uint8_t>(b), false);
        ASSERT_EQ(out.size(), 1u);
        const auto c = static_cast<unsigned char>(out[0]);
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "stand-in " << static_cast<int>(c);
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(c, b);
        }
    }
}

TEST(Cp437, GlyphsOfTheBytesThatMatter) {
    struct Case {
        uint8_t byte;
        char32_t unicode;
        char ascii;
    };
    for (const Case& c : {Case{0x00, U' ', ' '}, Case{0x1B, U'\u2190', '<'}, Case{0x07, U'\u2022', '*'},
                          Case{0x7F, U'\u2302', '^'}, Case{0xCD, U'\u2550', '='}, Case{0xFE, U'\u25A0', '#'},
                          Case{0xFF, U'\u00A0', ' '}}) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(con::cp437_to_unicode(c.byte), c.unicode);
        EXPECT_EQ(con::cp437_to_ascii(c.byte), c.ascii);
    }
}

}  // namespace
