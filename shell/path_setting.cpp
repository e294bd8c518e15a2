/*
 * Turns PATH text into a value and splits that value into directories. Boot lines are read one by
 * one, and each goes either through the SET form here or through parse_command_word and
 * path_setting. Throughout, nullopt means that nothing was set, while an empty string is a real,
 * empty PATH; callers must keep the two apart.
 */
#include "shell/path_setting.h"

#include "shell/command_word.h"
#include "shell/text.h"

namespace shell {

std::optional<std::string> path_setting(std::string_view tail) {
    bool had_equals = false;
    size_t i = 0;
    while (i < tail.size() && (is_blank(tail[i]) || tail[i] == '=')) {
        if (tail[i] == '=') had_equals = true;
        ++i;
    }
    tail.remove_prefix(i);
    size_t end = 0;
    while (end < tail.size() && !is_blank(tail[end])) ++end;
    std::string value = upper(tail.substr(0, end));
    if (value.empty()) {
        // "PATH=" empties the PATH, while a bare "PATH" sets nothing.
        if (had_equals) return std::string();
        return std::nullopt;
    }
    if (value == ";") return std::string();
    return value;
}

std::optional<std::string> path_from_boot_line(std::string_view line) {
    line = trim_leading_blanks(line);
    if (!line.empty() && line[0] == '@') line = trim_leading_blanks(line.substr(1));

    // The size test comes first so that line[3] exists. This form keeps case and inner blanks,
    // unlike path_setting.
    if (line.size() > 3 && iequals(line.substr(0, 3), "SET") && is_blank(line[3])) {
        std::string_view rest = trim_leading_blanks(line.substr(3));
        if (rest.size() < 4 || !iequals(rest.substr(0, 4), "PATH")) return std::nullopt;
        rest = trim_leading_blanks(rest.substr(4));
        if (rest.empty() || rest[0] != '=') return std::nullopt;
        return std::string(trim_blanks(rest.substr(1)));
    }

    CommandWord word = parse_command_word(line);
    if (word.kind != CommandWord::Kind::kInternal || word.internal != Internal::kPath) {
        return std::nullopt;
    }
    return path_setting(word.tail);
}

std::optional<std::string> path_from_boot_lines(const std::vector<std::string>& lines) {
    std::optional<std::string> path;
    for (const std::string& line : lines) {
        // An empty string still counts as set here, so a later "PATH ;" clears an earlier value,
        // while a bare "PATH" leaves it.
        if (auto p = path_from_boot_line(line)) path = std::move(p);
    }
    return path;
}

std::vector<std::string> path_directories(std::string_view path) {
    std::vector<std::string> dirs;
    size_t start = 0;
    // After the last entry start becomes size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view dir = trim_blanks(path.substr(start, end - start));
        if (!dir.empty()) dirs.emplace_back(dir);
        start = end + 1;
    }
    return dirs;
}

}  // namespace shell
