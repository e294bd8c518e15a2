/*
 * Decodes one UTF-8 character per call, taking the length from the lead byte and then checking the
 * rest. Every return moves `pos` on, so a loop over the text ends; `pos` must be below text.size()
 * on entry.
 */
#include "console/utf8.h"

#include <cstdint>

namespace con {

char32_t next_utf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t b = byte(pos);
    std::size_t len = 0;
    char32_t cp = 0, least = 0;
    if (b < 0x80) {
        ++pos;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2, cp = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, cp = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, cp = b & 0x07, least = 0x10000;
    }
    if (len == 0 || pos + len > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // C0 80 decodes to 0, below its least value 0x80, so the overlong form is refused.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return cp;
}

}  // namespace con
