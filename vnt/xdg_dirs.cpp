/*
 * Finds each folder from its own variable, else below the home directory, which is $HOME or,
 * failing that, the one in the account's passwd entry.
 */
#include "vnt/xdg_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "vnt/files.h"

namespace vnt {
namespace {

std::optional<std::string> absolute_env(const char* name) {
    const char* v = std::getenv(name);
    // An empty value fails here too, as its first character is the ending zero.
    if (v == nullptr || v[0] != '/') return std::nullopt;
    return std::string(v);
}

std::optional<std::string> below_home(const char* variable, const char* fallback) {
    if (auto v = absolute_env(variable)) return v;
    const std::optional<std::string> home = home_dir();
    if (!home) return std::nullopt;
    // A home of "/" gives "/.config" and not "//.config".
    return *home + (home->back() == '/' ? "" : "/") + fallback;
}

}  // namespace

std::optional<std::string> home_dir() {
    if (auto home = absolute_env("HOME")) return home;
    passwd pw{};
    passwd* found = nullptr;
    std::vector<char> buf(16384);
    // getpwuid_r also returns 0 when the user has no entry; `found` is then null.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || found == nullptr ||
        pw.pw_dir == nullptr || pw.pw_dir[0] != '/')
        return std::nullopt;
    // pw_dir points into `buf`, so the text is copied before the buffer goes.
    return std::string(pw.pw_dir);
}

std::optional<std::string> config_home() { return below_home("XDG_CONFIG_HOME", ".config"); }

std::optional<std::string> state_home() { return below_home("XDG_STATE_HOME", ".local/state"); }

bool make_dirs(const std::string& path, std::string& why) {
    std::string failed;
    const int error = make_folders(path, 0700, failed);
    if (error != 0) why = failed + ": " + std::strerror(error);
    return error == 0;
}

}  // namespace vnt
