/*
 * Builds the name in one pass, holding a separator back until the next ASCII letter or digit calls
 * for it.
 */
#include "harness/case_name.h"

namespace harness {

std::string test_name(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!word) {
            gap = true;
            continue;
        }
        // A leading gap finds the name empty and a trailing one meets no further letter, so "
        // a--b!" gives "a_b".
        if (gap && !name.empty()) name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? "unnamed" : name;
}

}  // namespace harness
