#include "eventfile/number.h"

#include <limits>

namespace eventfile {

int64_t decimal_value(std::string_view text) {
    constexpr uint64_t kHold = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    bool negative;
    uint64_t magnitude = 0;  // held at kHold once it would pass it
    for (std::size_t i = detail::skip_prefix(text, negative);
         i < text.size() && detail::is_digit(text[i]); ++i) {
        const auto digit = static_cast<unsigned>(text[i] - '0');
        magnitude = magnitude > (kHold - digit) / 10 ? kHold : magnitude * 10 + digit;
    }
    const auto v = static_cast<int64_t>(magnitude);
    return negative ? -v : v;
}

}  // namespace eventfile
