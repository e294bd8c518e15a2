/*
 * Both functions build a quoted copy; the path variant only adds a prefix, and empty text becomes
 * a pair of quotes.
 */
#include "console/shell_word.h"

namespace con {

std::string shell_word(std::string_view text) {
    if (!text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789/._-+=:,") == std::string_view::npos)
        return std::string(text);
    std::string out = "'";
    // A single-quoted string cannot hold a quote, so each one closes, escapes and reopens: it's
    // becomes 'it'\''s'.
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string shell_path(std::string_view path) {
    return shell_word(!path.empty() && path.front() == '-' ? "./" + std::string(path) : std::string(path));
}

}  // namespace con
