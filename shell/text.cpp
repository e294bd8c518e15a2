/*
 * Trims, compares and splits command text byte by byte, without regard to locale. The trimming
 * functions return views into the caller's characters, so that storage must outlive the result;
 * upper and split_blanks return copies.
 */
#include "shell/text.h"

namespace shell {

std::string_view trim_leading_blanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && is_blank(s[i])) ++i;
    return s.substr(i);
}

std::string_view trim_blanks(std::string_view s) {
    s = trim_leading_blanks(s);
    size_t n = s.size();
    while (n > 0 && is_blank(s[n - 1])) --n;
    return s.substr(0, n);
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && upper(a) == upper(b);
}

std::vector<std::string> split_blanks(std::string_view s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_blank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !is_blank(s[i])) ++i;
        // Trailing blanks leave start at the end of the text, and no empty word is added.
        if (i > start) words.emplace_back(s.substr(start, i - start));
    }
    return words;
}

}  // namespace shell
