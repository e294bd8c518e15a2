#include "console/escaped_text.h"

#include <cstdint>
#include <cstdio>

namespace con {

namespace {

// The code point of the UTF-8 sequence at `text[i]`, and its length in
// *len; -1 (and *len 1) for a byte that starts no valid sequence: a stray
// continuation byte, a cut sequence, an overlong form, a surrogate or a
// value above U+10FFFF.
long decode_utf8(std::string_view text, size_t i, size_t* len) {
    *len = 1;
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) return b0;
    size_t n;
    long cp;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07;
    } else {
        return -1;
    }
    if (i + n > text.size()) return -1;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    *len = n;
    return cp;
}

// Characters that show nothing themselves but change what the terminal
// does or how the rest of the line reads.
bool invisible_control(long cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

std::string escaped_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char code[16];
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        const long cp = decode_utf8(text, i, &len);
        if (cp < 0 || cp < 0x20 || cp == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += code;
        } else if (invisible_control(cp)) {
            std::snprintf(code, sizeof code, "\\u%04lX", cp);
            out += code;
        } else {
            out.append(text, i, len);
        }
        i += len;
    }
    return out;
}

}  // namespace con
