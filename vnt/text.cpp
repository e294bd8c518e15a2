#include "vnt/text.h"

#include <cstdint>
#include <cstdio>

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

Cp437Text utf8_to_cp437(std::string_view text, Conversion how) {
    Cp437Text out;
    out.text.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = con::next_utf8(text, pos);
        if (const int b = con::unicode_to_cp437(c); b >= 0) {
            out.text += static_cast<char>(b);
            continue;
        }
        const bool line_break = c == '\r' || c == '\n';
        if (how == Conversion::kLossy) {
            out.text += line_break || c == '\t' ? ' ' : '?';
            continue;
        }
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
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(at, pos - at));
        }
    }
    out += '"';
}

}  // namespace vnt
