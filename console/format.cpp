/*
 * Measures the formatted length on a copy of the arguments, then formats into a string of that
 * size; failure gives an empty string.
 */
#include "console/format.h"

#include <cstdio>

namespace con {

std::string format_v(const char* fmt, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(buf.data(), buf.size(), fmt, ap);
    buf.resize(static_cast<size_t>(n));
    return buf;
}

}  // namespace con
