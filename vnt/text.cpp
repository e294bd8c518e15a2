/*
 * Converts text one character at a time between code page 437 and UTF-8, and quotes it for JSON.
 * The functions that take UTF-8 read it alike: con::next_utf8 moves `pos` past a character, and
 * the distance from `at` is its length in bytes. That length tells an invalid byte, read as U+FFFD
 * over one byte, from a U+FFFD really written, which takes three. A character that the code page
 * lacks goes through stand_in in the lossy conversion and ends the strict one.
 */
#include "vnt/text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "console/cp437.h"
#include "console/utf8.h"

namespace vnt {

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        if (c == '\0') break;
        con::append_utf8(out, con::cp437_to_unicode(static_cast<uint8_t>(c)));
    }
    return out;
}

namespace {

// Typographic characters and spaces, in the ASCII that a reader of the
// checker's screen would write for them.
struct Stand {
    char32_t from;
    std::string_view to;
};
// An empty `to` drops the character, as for the soft hyphen U+00AD; having no entry is different,
// and can end in "?".
constexpr Stand kStandIns[] = {
    {0x00A0, " "},    {0x00A9, "(c)"},  {0x00AD, ""},     {0x00AE, "(R)"},  {0x00B4, "'"},
    {0x0152, "OE"},   {0x0153, "oe"},   {0x0132, "IJ"},   {0x0133, "ij"},   {0x00DE, "Th"},
    {0x00FE, "th"},   {0x02C6, "^"},    {0x02DC, "~"},    {0x200B, ""},     {0x2010, "-"},
    {0x2011, "-"},    {0x2012, "-"},    {0x2013, "-"},    {0x2014, "-"},    {0x2015, "-"},
    {0x2018, "'"},    {0x2019, "'"},    {0x201A, "'"},    {0x201B, "'"},    {0x201C, "\""},
    {0x201D, "\""},   {0x201E, "\""},   {0x201F, "\""},   {0x2022, "*"},    {0x2026, "..."},
    {0x202F, " "},    {0x2032, "'"},    {0x2033, "\""},   {0x2039, "<"},    {0x203A, ">"},
    {0x2044, "/"},    {0x205F, " "},    {0x20AC, "EUR"},  {0x2122, "(TM)"}, {0x2190, "<-"},
    {0x2192, "->"},   {0x2212, "-"},    {0x3000, " "},    {0xFEFF, ""},
};
// The letters of Latin-1 and Latin Extended-A without their accents, from
// U+00C0 and from U+0100.
constexpr std::string_view kLatin1Letters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr std::string_view kLatinALetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// stand_in indexes both strings by code point, so a letter too many or too few would shift those
// after it or let substr throw.
static_assert(kLatin1Letters.size() == 64 && kLatinALetters.size() == 128);

// What stands in for a character that code page 437 lacks, if anything.
std::optional<std::string_view> stand_in(char32_t c) {
    // This table comes first because it overrides the letters below: U+00DE gives "Th" here, while
    // kLatin1Letters holds "T" for it.
    for (const Stand& s : kStandIns)
        if (s.from == c) return s.to;
    if (c >= 0x2000 && c <= 0x200A) return " ";  // the spaces of typesetting
    if (c >= 0xC0 && c < 0x100) return kLatin1Letters.substr(c - 0xC0, 1);
    if (c >= 0x100 && c < 0x180) return kLatinALetters.substr(c - 0x100, 1);
    return std::nullopt;
}

}  // namespace

Cp437Text utf8_to_cp437(std::string_view text, Conversion how) {
    Cp437Text out;
    out.text.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = con::next_utf8(text, pos);
        // The no-break space, which the code page has, is a blank on every
        // screen: written as one.
        if (const int b = con::unicode_to_cp437(c); b >= 0 && !(how == Conversion::kLossy && c == 0xA0)) {
            out.text += static_cast<char>(b);
            continue;
        }
        const bool line_break = c == '\r' || c == '\n';
        if (how == Conversion::kLossy) {
            // A no-break space, held back above, comes here too and gets its blank from kStandIns.
            if (const auto s = stand_in(c))
                out.text += *s;
            else
                out.text += line_break || c == '\t' ? ' ' : '?';
            continue;
        }
        // The order counts: a line break is also below 0x20, and would be reported as kControl if
        // that test came first.
        out.unfit = line_break                      ? Cp437Text::kLineBreak
                    : c == 0xFFFD && pos - at == 1  ? Cp437Text::kInvalid
                    : c < 0x20 || (c >= 0x7F && c <= 0x9F) ? Cp437Text::kControl
                                                    : Cp437Text::kLacking;
        out.character = text.substr(at, pos - at);
        break;
    }
    return out;
}

bool looks_like_utf8(std::string_view bytes) {
    bool multi = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t at = pos;
        const char32_t c = con::next_utf8(bytes, pos);
        if (pos - at > 1) multi = true;
        else if (c == 0xFFFD) return false;
    }
    // False for empty input and for plain ASCII, which hold no longer sequence.
    return multi;
}

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = con::next_utf8(text, pos);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {  // the C1 and DEL too, for terminals
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        } else if (c == 0xFFFD && pos - at == 1) {
            // One invalid byte becomes the three bytes of U+FFFD, so that the output stays valid
            // UTF-8.
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(at, pos - at));
        }
    }
    out += '"';
}

}  // namespace vnt
