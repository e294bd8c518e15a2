// printf formatting into a string sized to fit.
#pragma once

#include <cstdarg>
#include <string>

namespace con {

std::string format_v(const char* fmt, va_list ap);

}  // namespace con
