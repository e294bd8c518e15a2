// Names and texts for a terminal: every control character shown as an
// escape, so that no byte of a file name, an event's text, an argument or a
// name in the machine's description can move the cursor, retitle the window,
// clear the screen or change how the rest of the line reads.
//
// The C0 bytes (below 0x20), DEL and every byte that is not part of valid
// UTF-8 (which a terminal in another encoding could take for C1) are shown
// byte by byte as \xhh; the C1 characters (U+0080 to U+009F) and the
// invisible formatting characters (bidirectional overrides and isolates,
// zero-width marks, the line and paragraph separators) as \uhhhh.
// Everything else stays as it is, a backslash too, so that a text without
// control characters, a DOS path among them, is unchanged.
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
