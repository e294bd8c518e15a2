#include "console/control_escape.h"

#include <cstdint>

#include "console/utf8.h"

namespace con {
namespace {

void append_escaped(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
}

}  // namespace

std::string escape_controls(std::string_view text, TextLayout layout) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = next_utf8(text, pos);
        const std::string_view bytes = text.substr(at, pos - at);
        const bool layout_kept = layout == TextLayout::kLines &&
                                 (c == '\t' || c == '\n' || (c == '\r' && pos < text.size() && text[pos] == '\n'));
        const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
        const bool invalid = c == 0xFFFD && bytes.size() == 1;  // U+FFFD itself takes three bytes
        if ((control && !layout_kept) || invalid)
            append_escaped(out, bytes);
        else
            out.append(bytes);
    }
    return out;
}

}  // namespace con
