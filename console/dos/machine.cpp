// The machine: its text encoding for DOSCON_MACHINE, the default table, and
// this program's machine as read from the environment.
#include "console/dos/machine.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/dos/date_text.h"
#include "console/dos/drive_letter.h"
#include "console/dos/dos_internal.h"
#include "console/control_escape.h"
#include "console/segment.h"

namespace dos {
namespace {

constexpr const char* kEnvName = "DOSCON_MACHINE";
constexpr const char* kDateEnvName = "DOSCON_DATE";

bool plain_byte(unsigned char c) { return c >= 0x21 && c <= 0x7E && c != '%' && c != ',' && c != '\\'; }

std::string escape(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (plain_byte(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// False for a broken %XX escape or a NUL, escaped or not: no value holds
// one, and the encoding could not give it back.
bool unescape(std::string_view text, std::string* out) {
    std::string value;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0') return false;
        if (text[i] != '%') {
            value += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
        value += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    *out = std::move(value);
    return true;
}

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

int drive_letter(std::string_view text) {
    return text.size() == 1 ? drive_of_letter(text[0]).value_or(-1) : -1;
}

// A decimal number without sign; false when empty, not digits or too large.
bool parse_count(std::string_view text, int64_t* out) {
    if (text.empty()) return false;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        if (value > (INT64_MAX - (c - '0')) / 10) return false;
        value = value * 10 + (c - '0');
    }
    *out = value;
    return true;
}

// "YYYY-MM-DD" within the years a DOS clock can hold (1980 to 2107).
bool parse_date(std::string_view text, Machine* m) {
    const std::optional<Date> date = parse_date_text(text);
    if (!date || date->year < 1980 || date->year > 2107) return false;
    m->year = date->year;
    m->month = date->month;
    m->day = date->day;
    return true;
}

// What is wrong with a current directory, or nullptr when it is valid.
const char* cwd_fault(const std::string& cwd) {
    if (cwd.empty() || cwd[0] != '\\') return "does not begin with \"\\\"";
    if (cwd.size() > detail::kMaxDosPath) return "is longer than 1024 characters";
    if (cwd == "\\") return nullptr;
    for (const std::string_view part : split(std::string_view(cwd).substr(1), '\\')) {
        if (part.empty()) return "has an empty name";
        if (part == "." || part == "..") return "holds \".\" or \"..\"";
        if (part.size() > detail::kMaxHostName) return "has a name longer than 255 characters";
        for (const char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == '/') return "holds a control character or \"/\"";
    }
    return nullptr;
}

// Sets *why and returns false, for the decoder's failures.
bool refuse(std::string* why, std::string text) {
    *why = std::move(text);
    return false;
}

bool parse_drive(std::string_view value, Machine* m, std::string* why) {
    const std::vector<std::string_view> f = split(value, ',');
    const int letter = drive_letter(f[0]);
    if (letter < 0) return refuse(why, "drive: not a drive letter");
    const std::string name = std::string("drive ") + static_cast<char>('A' + letter) + ": ";
    if (f.size() != 7) return refuse(why, name + "expected 7 values, not " + std::to_string(f.size()));
    Drive d;
    d.mounted = true;
    if (!unescape(f[1], &d.root)) return refuse(why, name + "a broken %XX escape or a NUL in the root");
    if (d.root.empty() || d.root[0] != '/') return refuse(why, name + "the root is not an absolute path");
    if (d.root.size() >= PATH_MAX) return refuse(why, name + "the root is too long");
    while (d.root.size() > 1 && d.root.back() == '/') d.root.pop_back();
    if (!unescape(f[2], &d.cwd)) return refuse(why, name + "a broken %XX escape or a NUL in the current directory");
    if (const char* fault = cwd_fault(d.cwd)) return refuse(why, name + "the current directory " + fault);
    if (f[3] == "ro")
        d.readonly = true;
    else if (f[3] != "rw")
        return refuse(why, name + "expected rw or ro");
    if (f[4] != "-" && !parse_count(f[4], &d.fixed_free)) return refuse(why, name + "the free space is not a number");
    int64_t fd = 0;
    if (!parse_count(f[5], &fd) || fd > INT_MAX) return refuse(why, name + "the root's descriptor is not a number");
    d.root_fd = static_cast<int>(fd);
    const size_t colon = f[6].find(':');
    int64_t dev = 0, ino = 0;
    if (colon == std::string_view::npos || !parse_count(f[6].substr(0, colon), &dev) ||
        !parse_count(f[6].substr(colon + 1), &ino))
        return refuse(why, name + "expected the root's device and inode as DEV:INO");
    d.root_dev = static_cast<uint64_t>(dev);
    d.root_ino = static_cast<uint64_t>(ino);
    if (m->drives[letter].mounted) return refuse(why, name + "mounted twice");
    m->drives[letter] = std::move(d);
    return true;
}

bool decode(const std::string& text, Machine* out, std::string* why) {
    Machine m;
    bool drives = false;
    int current = -1;
    for (int i = 0; i < kDrives; ++i) m.drives[i] = Drive{};
    for (const std::string_view field : split(text, ' ')) {
        if (field.empty()) continue;
        const size_t eq = field.find('=');
        if (eq == std::string_view::npos) return refuse(why, "a field without \"=\"");
        const std::string_view name = field.substr(0, eq), value = field.substr(eq + 1);
        if (name == "cur") {
            current = drive_letter(value);
            if (current < 0) return refuse(why, "cur: not a drive letter");
        } else if (name == "date") {
            if (!parse_date(value, &m)) return refuse(why, "date: not a date YYYY-MM-DD from 1980 to 2107");
        } else if (name == "path") {
            if (!unescape(value, &m.dos_path)) return refuse(why, "path: a broken %XX escape or a NUL");
        } else if (name == "drive") {
            if (!parse_drive(value, &m, why)) return false;
            drives = true;
        }
    }
    // Nothing stands in for a drive table that is missing: no default.
    if (!drives) return refuse(why, "names no drive");
    if (current < 0) {
        current = m.drives[2].mounted ? 2 : -1;
        for (int i = 0; current < 0 && i < kDrives; ++i)
            if (m.drives[i].mounted) current = i;
    }
    if (!m.drives[current].mounted)
        return refuse(why, std::string("cur: drive ") + static_cast<char>('A' + current) + ": is not mounted");
    m.current = current;
    *out = std::move(m);
    return true;
}

// Ends the program before it has done anything: the machine it was given
// cannot be used, and no other machine may stand in for it.
[[noreturn]] void refuse_to_start(const std::string& why) {
    const std::string line = con::escape_controls(std::string(program_invocation_short_name) + ": " + why) + "\n";
    ssize_t ignored = ::write(2, line.data(), line.size());
    (void)ignored;
    _exit(2);
}

// Drive C's current directory for the host working directory, as DOS shows
// a host path on the host-root drive; nothing when no DOS current directory
// can name it (deeper than the machine hands on, a name with a backslash or
// a control character, or a folder that is gone).
std::optional<std::string> host_cwd_on_c(const Drive& c) {
    std::vector<char> buf(PATH_MAX);
    if (getcwd(buf.data(), buf.size()) == nullptr) return std::nullopt;
    const std::string host = buf.data();
    if (host.find('\\') != std::string::npos) return std::nullopt;
    std::string cwd = detail::cwd_for_host(c, host);
    if (cwd_fault(cwd) != nullptr) return std::nullopt;
    return cwd;
}

// The machine from the environment; `follow` tells whether the host working
// directory has to follow it.
Machine load(bool* follow) {
    Machine m;
    *follow = false;
    std::string why;
    if (const char* env = std::getenv(kEnvName)) {
        if (!decode(env, &m, &why) || !attach_roots(&m, &why)) refuse_to_start(std::string(kEnvName) + ": " + why);
        *follow = true;
        return m;
    }
    // The default table: drive C is the host's root.
    if (!mount_drive(&m.drives[2], "/", &why)) refuse_to_start("the host's root directory: " + why);
    m.current = 2;
    if (const char* date = std::getenv(kDateEnvName); date != nullptr && !parse_date(date, &m))
        refuse_to_start(std::string(kDateEnvName) + ": not a date YYYY-MM-DD from 1980 to 2107");
    // Where the host directory cannot be drive C:'s current directory, C:
    // starts at its root, as doscmd starts a drive whose folder it cannot
    // name. The host directory stays: doscmd still looks at it to choose
    // its current drive, and the layer resolves nothing against it.
    m.drives[2].cwd = host_cwd_on_c(m.drives[2]).value_or("\\");
    return m;
}

// The directory `path` names, opened without following a symbolic link on
// the way (an invalid Fd when one is met, or the kernel cannot say).
Fd open_without_links(const std::string& path) {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) return Fd(static_cast<int>(fd));
    // A kernel without openat2: the path must still name, links resolved,
    // itself and the directory that was opened.
    Fd dir(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    char real[PATH_MAX];
    struct stat a {}, b {};
    if (!dir || ::realpath(path.c_str(), real) == nullptr || path != real || ::stat(real, &a) != 0 ||
        fstat(dir.get(), &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino)
        return Fd();
    return dir;
}

// Read when the program starts, before main, so that a machine that cannot
// be used ends it before it opens, creates or draws anything.
__attribute__((constructor)) void load_at_start() { machine(); }

}  // namespace

bool mount_drive(Drive* d, const std::string& host_dir, std::string* error) {
    std::string why;
    std::string root = host_dir;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root.empty() || root[0] != '/') why = "not an absolute path";
    else if (root.size() >= PATH_MAX) why = "too long";
    Fd dir = why.empty() ? open_without_links(root) : Fd();
    struct stat st {};
    if (why.empty() && (!dir || fstat(dir.get(), &st) != 0))
        why = errno == ELOOP ? "a symbolic link took the place of a directory on the way" : std::strerror(errno);
    // Above the descriptors that redirections use, and inherited by every
    // program that this one starts, as the screen segment is.
    const int fd = why.empty() ? fcntl(dir.get(), F_DUPFD, con::kLowestInheritedFd) : -1;
    if (why.empty() && fd < 0) why = std::strerror(errno);
    if (!why.empty()) {
        if (error != nullptr) *error = why;
        return false;
    }
    Drive mounted = *d;
    mounted.mounted = true;
    mounted.root = root;
    mounted.root_fd = fd;
    mounted.root_dev = st.st_dev;
    mounted.root_ino = st.st_ino;
    mounted.dir = std::make_shared<const Fd>(fd);
    *d = std::move(mounted);
    return true;
}

bool attach_roots(Machine* m, std::string* error) {
    std::string why;
    for (int i = 0; i < kDrives && why.empty(); ++i) {
        Drive& d = m->drives[i];
        if (!d.mounted || d.dir) continue;
        const std::string name = std::string("drive ") + static_cast<char>('A' + i) + ": the root's descriptor " +
                                 std::to_string(d.root_fd);
        struct stat st {};
        bool taken = false;
        for (int j = 0; j < i; ++j) taken = taken || (m->drives[j].mounted && m->drives[j].root_fd == d.root_fd);
        if (d.root_fd <= 2)
            why = name + " is a standard stream";
        else if (taken)
            why = name + " is another drive's";
        else if (fstat(d.root_fd, &st) != 0)
            why = name + " is not open";
        else if (!S_ISDIR(st.st_mode))
            why = name + " is no directory";
        else if (st.st_dev != d.root_dev || st.st_ino != d.root_ino)
            why = name + " is not the directory mounted";
        else
            d.dir = std::make_shared<const Fd>(d.root_fd);
    }
    if (!why.empty() && error != nullptr) *error = why;
    return why.empty();
}

std::string encode_machine(const Machine& m) {
    std::string out = "cur=";
    out += static_cast<char>('A' + m.current);
    if (m.year && m.month && m.day) {
        char date[32];
        std::snprintf(date, sizeof date, " date=%04d-%02d-%02d", *m.year, *m.month, *m.day);
        out += date;
    }
    if (!m.dos_path.empty()) out += " path=" + escape(m.dos_path);
    for (int i = 0; i < kDrives; ++i) {
        const Drive& d = m.drives[i];
        if (!d.mounted) continue;
        out += " drive=";
        out += static_cast<char>('A' + i);
        out += ',' + escape(d.root) + ',' + escape(d.cwd) + ',' + (d.readonly ? "ro" : "rw") + ',';
        out += d.fixed_free < 0 ? std::string("-") : std::to_string(d.fixed_free);
        out += ',' + std::to_string(d.root_fd) + ',' + std::to_string(d.root_dev) + ':' + std::to_string(d.root_ino);
    }
    return out;
}

bool decode_machine(const std::string& text, Machine* out, std::string* error) {
    std::string why;
    const bool ok = decode(text, out, &why);
    if (!ok && error != nullptr) *error = why;
    return ok;
}

bool valid_current_directory(const std::string& cwd) { return cwd_fault(cwd) == nullptr; }

Machine& machine() {
    static bool follow = false;
    static Machine m = load(&follow);
    static bool synced = false;
    if (!synced) {
        synced = true;  // first, since the resolver asks for the machine again
        if (follow) enter_current_directory();
    }
    return m;
}

bool host_root_machine(const Machine& m) {
    for (int i = 0; i < kDrives; ++i)
        if (m.drives[i].mounted != (i == 2)) return false;
    return m.drives[2].root == "/";
}

std::string machine_env_entry() { return std::string(kEnvName) + "=" + encode_machine(machine()); }

}  // namespace dos
