/*
 * Splits a name at its first dot and copies each half into its own columns, cutting off what does
 * not fit.
 */
#include "console/dos/fixed_name.h"

#include <algorithm>
#include <cstddef>

namespace dos {

std::string fixed_form(std::string_view name) {
    std::string out(11, ' ');
    const std::size_t dot = name.find('.');
    const auto fill = [&out](std::size_t at, std::size_t width, std::string_view part) {
        for (std::size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {
                std::fill(out.begin() + static_cast<std::ptrdiff_t>(at + i),
                          out.begin() + static_cast<std::ptrdiff_t>(at + width), '?');
                return;
            }
            out[at + i] = part[i];
        }
    };
    fill(0, 8, name.substr(0, dot));
    // Without this test, npos + 1 would wrap to 0 and copy the name into the extension.
    if (dot != std::string_view::npos) fill(8, 3, name.substr(dot + 1));
    return out;
}

}  // namespace dos
