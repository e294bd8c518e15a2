#include "shell/dos_path.h"

#include "console/dos/drive_letter.h"
#include "shell/text.h"

namespace shell {

bool is_path_separator(char c) { return c == '\\' || c == '/'; }

std::string_view directory_part(std::string_view path) {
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
    bool short_name = !base.empty() && base.size() <= 8 && ext.size() <= 3 &&
                      ext.find('.') == std::string_view::npos &&
                      (dot == std::string_view::npos || !ext.empty());
    return short_name ? upper(name) : std::string(name);
}

std::string join_dos(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (!out.empty() && !is_path_separator(out.back()) && out.back() != ':') out += '\\';
    out += name;
    return out;
}

}  // namespace shell
