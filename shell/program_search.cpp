/*
 * Builds the ordered list of DOS paths a command name may stand for, then asks the caller's probe
 * about each until one answers. The list is made from text alone; only the probe decides whether a
 * file is there.
 */
#include "shell/program_search.h"

#include <array>

#include "shell/path_setting.h"
#include "shell/text.h"

namespace shell {
namespace {

constexpr std::array<std::string_view, 3> kExtensions{".COM", ".EXE", ".BAT"};

bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

std::string_view last_component(std::string_view name) {
    size_t i = name.size();
    while (i > 0 && !is_separator(name[i - 1])) --i;
    return name.substr(i);
}

std::string_view extension_of(std::string_view name) {
    // Only the last component is searched, so the dot in "A.B\FOO" is no extension.
    std::string_view last = last_component(name);
    size_t dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : last.substr(dot);
}

}  // namespace

bool is_batch_name(std::string_view dos_path) { return iequals(extension_of(dos_path), ".BAT"); }

std::vector<std::string> program_candidates(std::string_view name, std::string_view dos_path) {
    std::vector<std::string> out;
    if (name.empty() || name.find_first_of("*?") != std::string_view::npos) return out;
    std::string_view last = last_component(name);
    // A name ending in a separator, such as "C:\", names no program.
    if (last.empty()) return out;

    bool has_extension = last.find('.') != std::string_view::npos;
    // A trailing dot counts too: "FOO." has the extension ".", which is not runnable, so the list
    // stays empty.
    if (has_extension) {
        std::string_view ext = extension_of(name);
        bool runnable = false;
        for (std::string_view e : kExtensions) runnable = runnable || iequals(ext, e);
        if (!runnable) return out;
    }

    std::vector<std::string> places{std::string(name)};
    // Equal sizes mean that the name holds no drive or directory.
    if (last.size() == name.size()) {
        for (const std::string& dir : path_directories(dos_path)) {
            std::string place = dir;
            // back() needs a non-empty string, which path_directories ensures by dropping empty
            // entries.
            if (!is_separator(place.back())) place += '\\';
            place += name;
            places.push_back(std::move(place));
        }
    }
    for (const std::string& place : places) {
        if (has_extension) {
            out.push_back(place);
        } else {
            // "FOO" with the PATH "C:\DOS" gives FOO.COM, FOO.EXE, FOO.BAT, then C:\DOS\FOO.COM
            // and so on.
            for (std::string_view e : kExtensions) out.push_back(place + std::string(e));
        }
    }
    return out;
}

std::optional<FoundProgram> find_program(std::string_view name, std::string_view dos_path,
                                         const ProgramProbe& probe) {
    for (const std::string& candidate : program_candidates(name, dos_path)) {
        if (auto found = probe(candidate)) return found;
    }
    return std::nullopt;
}

}  // namespace shell
