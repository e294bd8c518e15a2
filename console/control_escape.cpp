/*
 * Makes text harmless to display by decoding it one character at a time and either copying the
 * character's bytes or writing an escape in their place.
 */
#include "console/control_escape.h"

#include <cstdint>
#include <cstdio>

#include "console/utf8.h"

namespace con {
namespace {

void append_bytes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : bytes) {
        // Unsigned before the shift: a negative char would index outside kHex. Byte 0x1B gives
        // digits 1 and 11, so \x1b.
        const auto b = static_cast<uint8_t>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
}

// Characters that show nothing themselves but change what the terminal
// does or how the rest of the line reads.
bool invisible_control(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::string escape_controls(std::string_view text, TextLayout layout) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = next_utf8(text, pos);
        const std::string_view bytes = text.substr(at, pos - at);
        // A CR counts as layout only directly before a line feed: with kLines, CR LF stays, but a
        // lone CR becomes \x0d.
        const bool layout_kept = layout == TextLayout::kLines &&
                                 (c == '\t' || c == '\n' || (c == '\r' && pos < text.size() && text[pos] == '\n'));
        const bool invalid = c == 0xFFFD && bytes.size() == 1;  // U+FFFD itself takes three bytes
        if (((c < 0x20 || c == 0x7F) && !layout_kept) || invalid) {
            append_bytes(out, bytes);
        } else if (invisible_control(c)) {
            char code[12];
            // The largest code that gets here is U+FEFF, so four hex digits are enough and the six
            // characters fit.
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        } else {
            out.append(bytes);
        }
    }
    return out;
}

}  // namespace con
