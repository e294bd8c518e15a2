/*
 * Splits, joins and compares DOS paths purely as text, without looking at the disk. directory_part
 * sets the one split point that name_part and has_wildcard build on, so the two parts always add
 * up to the whole path. Pattern work goes through the fixed form instead: eleven characters, eight
 * of name and three of extension, padded with blanks.
 */
#include "shell/dos_path.h"

#include <algorithm>

#include "console/dos/drive_letter.h"
#include "console/dos/fixed_name.h"
#include "shell/text.h"

namespace shell {

bool is_path_separator(char c) { return c == '\\' || c == '/'; }

std::string_view directory_part(std::string_view path) {
    // Scans back to just after the last separator or colon: "C:\MOXIL\A.TXT" gives "C:\MOXIL\",
    // "B:X" gives "B:", and a bare name gives an empty view.
    size_t i = path.size();
    while (i > 0 && !is_path_separator(path[i - 1]) && path[i - 1] != ':') --i;
    return path.substr(0, i);
}

std::string_view name_part(std::string_view path) {
    return path.substr(directory_part(path).size());
}

bool has_wildcard(std::string_view path) {
    return name_part(path).find_first_of("*?") != std::string_view::npos;
}

int drive_of(std::string_view path, int current) {
    if (dos::has_drive_part(path)) return dos::drive_of_letter(path[0]).value_or(current);
    return current;
}

std::string dos_name(std::string_view name) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    // The split is at the first dot, so "a.b.c" leaves a dot in the extension and keeps its case,
    // as do ".profile" (empty base) and "readme." (empty extension).
    bool short_name = !base.empty() && base.size() <= 8 && ext.size() <= 3 &&
                      ext.find('.') == std::string_view::npos &&
                      (dot == std::string_view::npos || !ext.empty());
    return short_name ? upper(name) : std::string(name);
}

std::string join_dos(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // No separator goes after a colon, since "C:X" is relative to the drive's current directory
    // while "C:\X" starts at its root.
    if (!out.empty() && !is_path_separator(out.back()) && out.back() != ':') out += '\\';
    out += name;
    return out;
}

bool matches_every_name(std::string_view pattern) { return dos::fixed_form(pattern) == std::string(11, '?'); }

std::string renamed(std::string_view old, std::string_view to) {
    const std::string from = dos::fixed_form(old), pattern = dos::fixed_form(to);
    std::string out(11, ' ');
    for (size_t i = 0; i < 11; ++i) out[i] = pattern[i] == '?' ? from[i] : pattern[i];
    std::string base = out.substr(0, 8), ext = out.substr(8);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    if (base.empty() || base.find(' ') != std::string::npos || ext.find(' ') != std::string::npos) return {};
    return ext.empty() ? base : base + "." + ext;
}

}  // namespace shell
