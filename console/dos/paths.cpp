// The resolver: DOS paths to places, walked on directory descriptors from
// the drive's root down.
//
// Names: a DOS component that names an existing host entry matches it
// case-insensitively (the exact spelling first) whatever its length, since
// the host holds longer names than 8.3; a component that names nothing yet
// must be an 8.3 name, as DOS would create it, and keeps its spelling. A
// component may not exceed 255 bytes, hold a character that DOS names cannot
// hold (blanks, control characters, "*+,/:;<=>?[\]| and the double quote),
// begin with a dot or name a device; a path may not exceed 1024 bytes or
// hold an empty component between two separators. "." and ".." are taken
// from the text first, as DOS does, so ".." never asks the host for a parent.
//
// The drive's current directory is the program's own state, not input: its
// components are taken as the host spells them, so a host working directory
// with a blank in a name still works as the current directory of drive C.
//
// Each step opens one host name relative to the descriptor before it with
// O_NOFOLLOW. A symbolic link met on the way is read and its text walked the
// same way from where it stands (an absolute one from the drive's root when
// it names a place below the root's host path): a ".." above the drive's
// root, an absolute target elsewhere, a loop or more than 40 links refuse it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

#include "console/dos/dos_internal.h"
#include "console/dos/drive_letter.h"
#include "console/dos/machine.h"
#include "console/dos/place.h"

namespace dos {
namespace detail {
namespace {

constexpr int kMaxLinks = 40;
constexpr int kPathFlags = O_PATH | O_CLOEXEC;

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> split_any(std::string_view text) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (is_separator(c))
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// One component of a walk: its text, and whether it came from the drive's
// current directory (a host spelling) or from the path (DOS input).
struct Part {
    std::string text;
    bool from_cwd = false;
};

// A name that may be handed to openat as one step: no separator, not "."
// or "..", not empty.
bool single_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.size() <= kMaxHostName;
}

// A walk in progress: the descriptors from the drive's root to where it
// stands.
class Walk {
public:
    Walk(const Drive& drive, std::vector<SharedDir> dirs) : drive_(drive), dirs_(std::move(dirs)) {}

    std::vector<SharedDir>& dirs() { return dirs_; }
    int links() const { return links_; }
    int top() const { return dirs_.back()->get(); }

    // Looks at `name` in the directory where the walk stands, following
    // links inside the drive. On success the walk stands in the directory
    // that holds what the name leads to, *final is that entry's name there
    // (empty: the directory itself) and *st its status; kMissing when
    // nothing is there (the walk stays).
    enum class Look { kFound, kMissing, kRefused };
    Look look(const std::string& name, std::string* final, struct stat* st) {
        std::string current = name;
        for (;;) {
            if (!single_name(current)) return Look::kRefused;
            if (fstatat(top(), current.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0)
                return errno == ENOENT ? Look::kMissing : Look::kRefused;
            if (!S_ISLNK(st->st_mode)) {
                *final = current;
                return Look::kFound;
            }
            if (++links_ > kMaxLinks) return Look::kRefused;
            std::array<char, PATH_MAX> target{};
            const ssize_t n = readlinkat(top(), current.c_str(), target.data(), target.size() - 1);
            if (n <= 0) return Look::kRefused;
            std::string text(target.data(), static_cast<size_t>(n));
            if (!follow_to_last(&text)) return Look::kRefused;
            if (text.empty() || text == "." || text == "..") {
                if (text == ".." && !up()) return Look::kRefused;
                if (fstat(top(), st) != 0) return Look::kRefused;
                final->clear();
                return Look::kFound;
            }
            current = text;
        }
    }

    // Steps into the directory `name` (a host name); false when it is no
    // directory, leads out of the drive or is gone. errno is ENOENT only when
    // nothing of that exact name is there: a link that leads nowhere, or out,
    // is ELOOP, so that no other spelling is tried in its place. On failure
    // the walk stays where it stood.
    bool enter(const std::string& name) {
        if (!single_name(name)) return false;
        // The usual case in one call: a plain directory.
        const int fd = openat(top(), name.c_str(), kPathFlags | O_DIRECTORY | O_NOFOLLOW);
        if (fd >= 0) {
            dirs_.push_back(std::make_shared<const Fd>(fd));
            return true;
        }
        if (errno != ENOTDIR && errno != ELOOP) return false;
        const std::vector<SharedDir> before = dirs_;
        std::string final;
        struct stat st {};
        if (look(name, &final, &st) == Look::kFound && S_ISDIR(st.st_mode) && (final.empty() || push(final)))
            return true;
        dirs_ = before;
        errno = ELOOP;
        return false;
    }

    // Opens the directory `name` below the top as the new top.
    bool push(const std::string& name) {
        const int fd = openat(top(), name.c_str(), kPathFlags | O_DIRECTORY | O_NOFOLLOW);
        if (fd < 0) return false;
        dirs_.push_back(std::make_shared<const Fd>(fd));
        return true;
    }

private:
    bool up() {
        if (dirs_.size() <= 1) return false;  // above the drive's root
        dirs_.pop_back();
        return true;
    }

    // Walks a link's text up to its last component, which stays in *text.
    bool follow_to_last(std::string* text) {
        std::string_view rest = *text;
        if (!rest.empty() && rest[0] == '/') {
            // An absolute link stays inside only when it names the drive's
            // root or a place below it.
            const std::string& root = drive_.root;
            if (root != "/") {
                if (rest.substr(0, root.size()) != root) return false;
                rest.remove_prefix(root.size());
                if (!rest.empty() && rest[0] != '/') return false;
            }
            dirs_.resize(1);
        }
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= rest.size()) {
            const size_t end = std::min(rest.find('/', start), rest.size());
            parts.emplace_back(rest.substr(start, end - start));
            start = end + 1;
        }
        // Empty and "." parts go, except a last one that names the directory.
        std::string last = parts.back();
        parts.pop_back();
        for (const std::string& part : parts) {
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (!up()) return false;
            } else if (!enter(part)) {
                return false;
            }
        }
        *text = last;
        return true;
    }

    const Drive& drive_;
    std::vector<SharedDir> dirs_;
    int links_ = 0;
};

// The host name that DOS component `name` stands for in directory `dir` when
// no entry has that exact name: a case-insensitive match (among the visible
// names only unless `any_name`), the first in byte order.
std::optional<std::string> match_folded(int dir, const std::string& name, bool any_name) {
    const int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    DIR* d = fdopendir(fd);
    if (d == nullptr) {
        ::close(fd);
        return std::nullopt;
    }
    const std::string wanted = upper(name);
    std::optional<std::string> best;
    while (const dirent* e = readdir(d)) {
        const std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (!any_name && invisible_host_name(entry)) continue;
        if (upper(entry) == wanted && (!best || entry < *best)) best = entry;
    }
    closedir(d);
    return best;
}

// A DOS component as input: a name DOS can hold.
bool valid_component(const std::string& part) {
    return !part.empty() && part.size() <= kMaxHostName && !invisible_host_name(part);
}

Kind kind_of(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return Kind::kDirectory;
    if (S_ISREG(st.st_mode)) return Kind::kFile;
    return Kind::kOther;
}

std::string dos_text(int drive, const std::vector<std::string>& names) {
    std::string out = std::string(1, static_cast<char>('A' + drive)) + ":";
    for (const std::string& n : names) out += "\\" + upper(n);
    if (names.empty()) out += "\\";
    return out;
}

// The last step of a walk: `last` in the directory the walk stands in. The
// place has every field but drive, readonly and dos set.
std::optional<Place> finish(Walk& walk, const Part& last, bool want_dir, std::vector<std::string> names) {
    Place p;
    if (!last.from_cwd) {
        const std::string device = device_name(last.text);
        if (!device.empty()) {
            if (want_dir) return std::nullopt;
            p.kind = Kind::kDevice;
            p.device = device;
            p.dirs = walk.dirs();
            names.push_back(device);
            p.dos_names = std::move(names);
            return p;
        }
        if (!valid_component(last.text)) return std::nullopt;
    }
    // The exact name first, then the same name in another case.
    const SharedDir holder = walk.dirs().back();
    const int links_before = walk.links();
    std::optional<std::string> host = last.text;
    std::string final;
    Walk::Look look = walk.look(*host, &final, &p.st);
    if (look == Walk::Look::kMissing && walk.links() == links_before) {
        host = match_folded(walk.top(), last.text, last.from_cwd);
        if (!host) {
            if (last.from_cwd || want_dir || !is_8_3(upper(last.text))) return std::nullopt;
            p.kind = Kind::kMissing;
            p.dirs = walk.dirs();
            p.name = last.text;
            names.push_back(last.text);
            p.dos_names = std::move(names);
            return p;
        }
        look = walk.look(*host, &final, &p.st);
    }
    // Missing now: gone since it was matched, or a link that leads nowhere.
    if (look != Walk::Look::kFound) return std::nullopt;
    if (walk.links() != links_before) {
        p.link_dir = holder;
        p.link_name = *host;
    }
    p.kind = kind_of(p.st);
    if (want_dir && p.kind != Kind::kDirectory) return std::nullopt;
    p.dirs = walk.dirs();
    p.name = final;
    names.push_back(*host);
    p.dos_names = std::move(names);
    return p;
}

// Walks `parts` (already free of "." and "..") below `start`.
std::optional<Place> walk_parts(int drive_no, std::vector<SharedDir> start, std::vector<std::string> names,
                                const std::vector<Part>& parts, bool want_dir) {
    const Drive& drive = machine().drives[drive_no];
    Walk walk(drive, std::move(start));
    std::optional<Place> p;
    if (parts.empty()) {
        // The drive's root itself.
        p.emplace();
        p->kind = Kind::kDirectory;
        p->dirs = walk.dirs();
        if (fstat(walk.top(), &p->st) != 0) return std::nullopt;
    } else {
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            const Part& part = parts[i];
            if (!part.from_cwd && (!device_name(part.text).empty() || !valid_component(part.text)))
                return std::nullopt;
            if (walk.enter(part.text)) {
                names.push_back(part.text);
                continue;
            }
            if (errno != ENOENT) return std::nullopt;
            const std::optional<std::string> host = match_folded(walk.top(), part.text, part.from_cwd);
            if (!host || !walk.enter(*host)) return std::nullopt;
            names.push_back(*host);
        }
        p = finish(walk, parts.back(), want_dir, std::move(names));
        if (!p) return std::nullopt;
    }
    p->drive = drive_no;
    p->readonly = drive.readonly;
    p->dos = dos_text(drive_no, p->dos_names);
    return p;
}

}  // namespace

SharedDir root_dir(int drive_no) {
    // Held since the drive was mounted (or inherited and checked then); a
    // root is never opened again by its host path.
    const Drive* drive = mounted_drive(drive_no);
    return drive != nullptr ? drive->dir : nullptr;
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

std::string device_name(std::string_view name) {
    static constexpr std::array<std::string_view, 11> kDevices = {
        "NUL", "CON", "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    const std::string base = detail::upper(std::string(name.substr(0, name.find('.'))));
    for (const std::string_view d : kDevices)
        if (base == d) return base;
    return {};
}

bool invisible_host_name(std::string_view name) {
    if (name.empty() || name[0] == '.') return true;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return true;
        for (const char* s = "\"*+,/:;<=>?[\\]|"; *s != '\0'; ++s)
            if (ch == *s) return true;
    }
    return !device_name(name).empty();
}

std::optional<Place> locate(std::string_view dos_path) {
    using namespace detail;
    if (dos_path.empty() || dos_path.size() > kMaxDosPath || dos_path.find('\0') != std::string_view::npos)
        return std::nullopt;
    const Machine& m = machine();
    int drive_no = m.current;
    std::string_view rest = dos_path;
    if (has_drive_part(dos_path)) {
        const std::optional<int> named = drive_of_letter(dos_path[0]);
        if (!named) return std::nullopt;
        drive_no = *named;
        rest = dos_path.substr(2);
    }
    const Drive* drive = mounted_drive(drive_no);
    SharedDir root = root_dir(drive_no);
    if (drive == nullptr || !root) return std::nullopt;

    std::vector<Part> parts;
    std::vector<std::string> texts;
    if (!rest.empty()) texts = split_any(rest);
    if (!rest.empty() && is_separator(rest[0])) {
        texts.erase(texts.begin());
    } else {
        for (const std::string& name : split_any(drive->cwd))
            if (!name.empty()) parts.push_back({name, true});
    }
    // A single trailing separator names the directory itself.
    bool want_dir = false;
    if (!texts.empty() && texts.back().empty()) {
        texts.pop_back();
        want_dir = true;
    }
    for (const std::string& text : texts) {
        if (text == ".") continue;
        if (text == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        if (!valid_component(text) && device_name(text).empty()) return std::nullopt;
        parts.push_back({text, false});
    }
    return walk_parts(drive_no, {root}, {}, parts, want_dir);
}

std::optional<Place> inside(const Place& directory) {
    if (directory.kind != Kind::kDirectory || directory.dirs.empty()) return std::nullopt;
    if (directory.name.empty()) return directory;
    Place p = directory;
    const int fd = openat(directory.parent(), directory.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    p.dirs.push_back(std::make_shared<const Fd>(fd));
    p.name.clear();
    p.link_dir.reset();
    p.link_name.clear();
    return p;
}

std::optional<Place> child_of(const Place& directory, std::string_view name, bool host_name) {
    const std::string text(name);
    if (text.empty() || text == "." || text == "..") return std::nullopt;
    std::optional<Place> dir = inside(directory);
    if (!dir) return std::nullopt;
    return detail::walk_parts(dir->drive, std::move(dir->dirs), std::move(dir->dos_names), {{text, host_name}},
                              false);
}

Fd open_directory(const Place& place, int flags) {
    if (place.kind != Kind::kDirectory || place.dirs.empty()) return Fd();
    if (place.name.empty()) return Fd(openat(place.parent(), ".", flags | O_DIRECTORY | O_CLOEXEC));
    return Fd(openat(place.parent(), place.name.c_str(), flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

Fd open_file(const Place& place, int flags) {
    if (place.dirs.empty() || place.name.empty() || place.kind == Kind::kDevice) {
        errno = EINVAL;
        return Fd();
    }
    Fd fd(openat(place.parent(), place.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd) return fd;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return Fd();
    }
    return fd;
}

}  // namespace dos
