// Decimal conversion of option texts and of the numbers in event data files:
// leading white space skipped, an optional sign, decimal digits up to the
// first other byte, no digits giving 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace checker {

// The value as written, held at the bounds of int64_t when it is larger, so
// that a long run of digits never wraps into range.
int64_t decimal_value(std::string_view text);

// The value kept as a signed 16-bit number: its low 16 bits, read as signed.
int16_t decimal16(std::string_view text);

}  // namespace checker
