#include "tools/utf8_glyphs.h"

namespace shots {

namespace {

// Length of the UTF-8 sequence that starts with `lead`, or 0 when `lead`
// cannot start one.
size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

bool split_row(const std::string& utf8, RowGlyphs& out) {
    out.fill(" ");
    size_t i = 0;
    size_t col = 0;
    while (i < utf8.size()) {
        size_t n = sequence_length(static_cast<unsigned char>(utf8[i]));
        bool valid = n != 0 && i + n <= utf8.size();
        for (size_t k = 1; valid && k < n; ++k) {
            valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        }
        if (!valid) {
            out.fill(" ");
            return false;
        }
        if (col < out.size()) out[col] = utf8.substr(i, n);
        ++col;
        i += n;
    }
    return true;
}

}  // namespace shots
