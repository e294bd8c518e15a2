// DOS paths on host directories: the resolver and the names DOS cannot see.
//
// Names: a DOS component that names an existing host entry matches it
// case-insensitively (the exact spelling first) whatever its length, since
// the host holds longer names than 8.3; a component that names nothing yet
// must be an 8.3 name, as DOS would create it, and keeps its spelling. A
// component may not exceed 255 bytes, hold a character that DOS names cannot
// hold (blanks, control characters, "*+,/:;<=>?[\]| and the double quote) or
// begin with a dot; a path may not exceed 1024 bytes or hold an empty
// component between two separators. Each of these fails the resolution.
//
// The drive's current directory is the program's own state, not input: its
// components are taken as the host spells them, so a host working directory
// with a blank in a name still works as the current directory of drive C.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "console/dos/dos_internal.h"
#include "console/dos/machine.h"

namespace dos {
namespace detail {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The exact name, else the case-insensitive matches (visible ones only unless
// `any_name`), the first in byte order.
std::optional<std::string> lookup(const std::string& dir, const std::string& name, bool any_name) {
    struct stat st;
    if (lstat(host_child(dir, name).c_str(), &st) == 0) return name;
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
    if (!d) return std::nullopt;
    const std::string wanted = upper(name);
    std::optional<std::string> best;
    while (const dirent* e = readdir(d.get())) {
        const std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (!any_name && invisible_host_name(entry)) continue;
        if (upper(entry) == wanted && (!best || entry < *best)) best = entry;
    }
    return best;
}

std::string real_path(const std::string& path) {
    std::unique_ptr<char, void (*)(void*)> real(realpath(path.c_str(), nullptr), std::free);
    return real ? std::string(real.get()) : std::string();
}

bool is_directory(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Steps into `name` below `dir`; false when the entry is a link out of the
// drive or (unless it is the last one) not a directory.
bool usable_entry(const Drive& drive, const std::string& host, bool must_be_dir) {
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode) && !inside_root(drive, host)) return false;
    return !must_be_dir || is_directory(host);
}

std::vector<std::string> split_any(const std::string& text) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (is_separator(c))
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

}  // namespace

std::string host_child(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool is_8_3(const std::string& name) {
    const size_t dot = name.find('.');
    const size_t base = dot == std::string::npos ? name.size() : dot;
    if (base < 1 || base > 8) return false;
    if (dot == std::string::npos) return true;
    const std::string ext = name.substr(dot + 1);
    return !ext.empty() && ext.size() <= 3 && ext.find('.') == std::string::npos;
}

std::optional<std::string> find_host_entry(const std::string& dir, const std::string& name) {
    if (name.empty() || name.size() > kMaxHostName || invisible_host_name(name)) return std::nullopt;
    return lookup(dir, name, false);
}

bool inside_root(const Drive& drive, const std::string& host) {
    const std::string real = real_path(host), root = real_path(drive.root);
    if (real.empty() || root.empty()) return false;
    if (root == "/" || real == root) return true;
    return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
}

std::string cwd_for_host(const Drive& drive, const std::string& host) {
    std::string rel = drive.root == "/" ? host : host.substr(std::min(host.size(), drive.root.size()));
    std::string cwd;
    for (const char c : rel) {
        if (c == '/') {
            if (cwd.empty() || cwd.back() != '\\') cwd += '\\';
        } else {
            cwd += c;
        }
    }
    if (cwd.empty() || cwd[0] != '\\') cwd.insert(cwd.begin(), '\\');
    if (cwd.size() > 1 && cwd.back() == '\\') cwd.pop_back();
    return cwd;
}

}  // namespace detail

bool invisible_host_name(const std::string& name) {
    if (name.empty() || name[0] == '.') return true;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return true;
        for (const char* s = "\"*+,/:;<=>?[\\]|"; *s != '\0'; ++s)
            if (ch == *s) return true;
    }
    return false;
}

std::optional<Resolved> resolve(const std::string& dos_path) {
    using namespace detail;
    if (dos_path.empty() || dos_path.size() > kMaxDosPath || dos_path.find('\0') != std::string::npos)
        return std::nullopt;
    const Machine& m = machine();
    int drive_no = m.current;
    std::string rest = dos_path;
    if (dos_path.size() >= 2 && dos_path[1] == ':') {
        const char letter = upper(dos_path.substr(0, 1))[0];
        if (letter < 'A' || letter > 'Z') return std::nullopt;
        drive_no = letter - 'A';
        rest = dos_path.substr(2);
    }
    const Drive* drive = mounted_drive(drive_no);
    if (drive == nullptr) return std::nullopt;

    std::vector<std::string> names;  // host names below the root
    auto here = [&] {
        std::string dir = drive->root;
        for (const std::string& n : names) dir = host_child(dir, n);
        return dir;
    };

    std::vector<std::string> parts;
    if (!rest.empty()) parts = split_any(rest);
    if (!rest.empty() && is_separator(rest[0])) {
        parts.erase(parts.begin());
    } else {
        for (const std::string& part : split_any(drive->cwd)) {
            if (part.empty()) continue;
            const std::optional<std::string> name = lookup(here(), part, true);
            if (!name || !usable_entry(*drive, host_child(here(), *name), true)) return std::nullopt;
            names.push_back(*name);
        }
    }
    // A single trailing separator names the directory itself.
    bool want_dir = false;
    if (!parts.empty() && parts.back().empty()) {
        parts.pop_back();
        want_dir = true;
    }

    bool exists = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part == ".") continue;
        if (part == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        if (part.empty() || part.size() > kMaxHostName || invisible_host_name(part)) return std::nullopt;
        const std::string dir = here();
        const std::optional<std::string> name = lookup(dir, part, false);
        if (name) {
            if (!usable_entry(*drive, host_child(dir, *name), !last || want_dir)) return std::nullopt;
            names.push_back(*name);
        } else {
            if (!last || !is_8_3(upper(part))) return std::nullopt;
            names.push_back(part);
            exists = false;
        }
    }

    Resolved r;
    r.drive = drive_no;
    r.host = here();
    if (r.host.size() >= PATH_MAX) return std::nullopt;
    r.dos = std::string(1, static_cast<char>('A' + drive_no)) + ":";
    for (const std::string& n : names) r.dos += "\\" + upper(n);
    if (names.empty()) r.dos += "\\";
    r.exists = exists;
    r.readonly = drive->readonly;
    return r;
}

}  // namespace dos
