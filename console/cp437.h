// Code page 437, the PC's character set: its glyphs in Unicode, their
// nearest ASCII characters, and UTF-8 output.
#pragma once

#include <cstdint>
#include <string>

namespace con {

char32_t cp437_to_unicode(uint8_t byte);
char cp437_to_ascii(uint8_t byte);
// The byte whose glyph is `cp` (printable ASCII and 128..255), or -1.
int unicode_to_cp437(char32_t cp);

void append_utf8(std::string& out, char32_t cp);
// The glyph of `byte` as UTF-8, or as its ASCII fallback.
void append_glyph(std::string& out, uint8_t byte, bool utf8);

}  // namespace con
