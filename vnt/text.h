// Texts between the event data file's code page 437 and UTF-8, and JSON
// strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vnt {

// Code page 437 bytes as the checker's screen shows them, in UTF-8: every
// byte its glyph (the control bytes too), up to a zero byte, where the
// checker's texts end.
std::string cp437_to_utf8(std::string_view bytes);


// UTF-8 text as code page 437 for the file, whose texts hold printable ASCII
// and the glyphs 128 to 255. kLossy makes a line break, a tab and a no-break
// space a blank, a typographic character the code page lacks its ASCII
// (quotes, dashes, "...", other spaces; a letter without its accent) and any
// other character that cannot be held "?"; under kStrict the first such
// character ends the conversion, with what it is and its bytes.
enum class Conversion { kStrict, kLossy };
struct Cp437Text {
    enum Unfit { kNone, kLineBreak, kInvalid, kControl, kLacking } unfit = kNone;
    std::string text;          // the bytes converted
    std::string_view character;  // the character that ended it (a view into the input)
};
Cp437Text utf8_to_cp437(std::string_view text, Conversion how);

// True when the bytes hold at least one UTF-8 sequence of two or more bytes
// and no byte above 127 outside such sequences: text that was written in
// UTF-8 rather than code page 437.
bool looks_like_utf8(std::string_view bytes);

// `text` (UTF-8; invalid bytes become U+FFFD) as a JSON string, quotes
// included, appended to `out`: every control character (C0, DEL, C1) as
// \uXXXX, so that none reaches a terminal.
void append_json_string(std::string& out, std::string_view text);

}  // namespace vnt
