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

// The next character of UTF-8 text from `pos` (advanced past it); a byte
// that starts no valid sequence is U+FFFD and one byte long.
char32_t next_utf8(std::string_view text, std::size_t& pos);

// The code page 437 byte of a character that the format can hold as text
// (printable ASCII and the glyphs 128 to 255), or -1.
int cp437_byte(char32_t c);

// UTF-8 text as code page 437 for a calendar's texts: a character that code
// page 437 lacks becomes "?", line breaks and tabs become blanks. `cut` tells
// whether the result is longer than `limit` (then it is cut to it).
std::string utf8_to_cp437_lossy(std::string_view text, std::size_t limit, bool& cut);

// True when the bytes hold at least one UTF-8 sequence of two or more bytes
// and no byte above 127 outside such sequences: text that was written in
// UTF-8 rather than code page 437.
bool looks_like_utf8(std::string_view bytes);

// `text` (UTF-8; invalid bytes become U+FFFD) as a JSON string, quotes
// included, appended to `out`.
void append_json_string(std::string& out, std::string_view text);

}  // namespace vnt
