/*
 * Turns a recorded screen into plain text for comparisons and failure messages. rows() and dump()
 * both build their lines with row(), so trailing blanks are missing there too.
 */
#include <cstdio>
#include <string>

#include "harness/headless.h"

namespace harness {

std::string Screen::row(int r) const {
    // A row number outside 1 to 25 reads as empty, just like a blank row.
    if (r < 1 || r > 25) return {};
    const std::string& t = text[static_cast<size_t>(r - 1)];
    size_t end = t.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : t.substr(0, end + 1);
}

std::string Screen::rows(int first, int last) const {
    std::string out;
    for (int r = first; r <= last; ++r) {
        if (r > first) out += '\n';
        out += row(r);
    }
    return out;
}

std::string Screen::dump() const {
    std::string out = "program " + program + ", cursor " + std::to_string(cur_x) + "," +
                      std::to_string(cur_y) + "\n";
    for (int r = 1; r <= 25; ++r) {
        char num[8];
        std::snprintf(num, sizeof num, "%2d|", r);
        out += num + row(r) + "\n";
    }
    return out;
}

}  // namespace harness
