// Names and texts for a terminal: every control character shown as an
// escape, so that no byte of a file name, an event's text or an argument
// can move the cursor, retitle the window or clear the screen.
//
// Control characters are the C0 bytes (below 0x20), DEL, the C1 characters
// (U+0080 to U+009F) and every byte that is not part of valid UTF-8, which
// a terminal in another encoding could take for C1; each byte of them is
// shown as \xHH (lower-case hex). Everything else stays as it is, a
// backslash too, so that a text without control characters is unchanged.
#pragma once

#include <string>
#include <string_view>

namespace con {

enum class TextLayout {
    kOneLine,  // a message: every control character escaped
    kLines,    // text of many lines: tab, line feed and CR before a line feed kept
};

std::string escape_controls(std::string_view text, TextLayout layout = TextLayout::kOneLine);

}  // namespace con
