/*
 * Presents the process environment as the DOS one, reading environ directly so that started
 * programs and SET see the same variables. PATH is diverted to the machine's dos_path in listing,
 * lookup and setting alike, and names with the console's prefix are hidden from all three. Texts
 * added by SET are owned here, because the environment holds only pointers to them. The size
 * recorded on the first listing or change is the base for the growth limit.
 */
#include "shell/environment.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "console/dos/machine.h"
#include "shell/text.h"

extern char** environ;

namespace shell {
namespace {

constexpr std::string_view kConsolePrefix = "DOSCON_";

bool console_own(std::string_view name) { return upper(name).rfind(kConsolePrefix, 0) == 0; }

size_t environment_size() {
    size_t n = 0;
    // The extra byte counts each entry's terminating NUL, as the sizes in set_environment do.
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) n += std::strlen(*e) + 1;
    return n;
}

// What the environment held when this program first looked.
size_t size_at_start() {
    // Measured once, on the first call; a call made only after a change would take the grown size
    // as the base.
    static const size_t size = environment_size();
    return size;
}

// The "NAME=value" texts that SET put into the environment: putenv keeps
// the pointer, so each lives here until it is replaced or cleared.
std::map<std::string, std::unique_ptr<char[]>>& owned() {
    static std::map<std::string, std::unique_ptr<char[]>> texts;
    return texts;
}

}  // namespace

std::vector<std::string> environment_lines() {
    // Called only to record the starting size.
    size_at_start();
    std::vector<std::string> lines;
    bool path_shown = false;
    const std::string& dos_path = dos::machine().dos_path;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (console_own(name)) continue;
        // The DOS PATH takes the place of the host's entry in the order; if the host has none, it
        // is added at the end.
        if (name == "PATH") {
            if (!dos_path.empty()) lines.push_back("PATH=" + dos_path);
            path_shown = true;
            continue;
        }
        lines.push_back(entry);
    }
    if (!path_shown && !dos_path.empty()) lines.push_back("PATH=" + dos_path);
    return lines;
}

std::optional<std::string> environment_value(std::string_view name) {
    const std::string wanted = upper(name);
    if (wanted.empty() || console_own(wanted)) return std::nullopt;
    if (wanted == "PATH") {
        const std::string& dos_path = dos::machine().dos_path;
        if (dos_path.empty()) return std::nullopt;
        return dos_path;
    }
    // The exact upper-case name wins; only without it does the scan below accept another spelling,
    // such as a host variable in lower case.
    if (const char* v = std::getenv(wanted.c_str())) return std::string(v);
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos && upper(std::string_view(entry).substr(0, eq)) == wanted)
            return entry.substr(eq + 1);
    }
    return std::nullopt;
}

SetResult set_environment(std::string_view name_text, std::string_view value) {
    const std::string name = upper(trim_blanks(name_text));
    if (name.empty() || name.find('=') != std::string::npos || console_own(name))
        return SetResult::kSyntaxError;
    // Returns before the size check, so the DOS PATH does not count towards the limit; an empty
    // value clears it.
    if (name == "PATH") {
        dos::machine().dos_path = std::string(value);
        return SetResult::kDone;
    }
    const size_t limit = size_at_start() + kMaxEnvironmentGrowth;
    auto& texts = owned();
    if (value.empty()) {
        ::unsetenv(name.c_str());
        // Freed only after unsetenv, since until then environ may still point into this text.
        // Erasing a name that SET never stored does nothing.
        texts.erase(name);
        return SetResult::kDone;
    }
    const char* old = std::getenv(name.c_str());
    const size_t old_size = old ? name.size() + 1 + std::strlen(old) + 1 : 0;
    const size_t new_size = name.size() + 1 + value.size() + 1;
    // The replaced entry's bytes are taken off first: changing A=12 to A=123 swaps 5 bytes for 6,
    // a growth of 1.
    if (environment_size() - old_size + new_size > limit) return SetResult::kNoSpace;
    std::unique_ptr<char[]> text(new char[new_size]);
    std::memcpy(text.get(), name.data(), name.size());
    text[name.size()] = '=';
    std::memcpy(text.get() + name.size() + 1, value.data(), value.size());
    text[new_size - 1] = '\0';
    // On failure the new text is freed on return and the map keeps the old one, which the
    // environment may still use.
    if (::putenv(text.get()) != 0) return SetResult::kNoSpace;
    texts[name] = std::move(text);  // the text it replaces is no longer in the environment
    return SetResult::kDone;
}

}  // namespace shell
