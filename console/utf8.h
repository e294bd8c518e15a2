// Reading UTF-8 text one character at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace con {

// The next character of UTF-8 text from `pos` (advanced past it); a byte
// that starts no valid sequence (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate, a code point past U+10FFFF) is
// U+FFFD and one byte long.
char32_t next_utf8(std::string_view text, std::size_t& pos);

}  // namespace con
