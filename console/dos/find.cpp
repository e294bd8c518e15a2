// Directory search: find first and find next, DOS wildcards and attributes.
//
// A pattern is matched as DOS matched it, in the 11-character form of an 8.3
// name: "*" fills the rest of its part (name or extension) with "?", and "?"
// matches any character, also the blank padding, so "?" stands for one
// character or none at the end of a part. "*.*" is everything, "*." and "*"
// the names without an extension. Only host names that are 8.3 names take
// part in a wildcard search; a search without wildcards finds the named entry
// whatever the length of its host name (its entry then holds the first 12
// characters).
//
// Attributes: a directory is one; every plain file has the archive bit; a
// file without write permission for its owner, or any entry on a read-only
// drive, is read-only; hidden and system come from the user.DOSATTRIB
// extended attribute ("0x22"). Other host entries (devices, pipes, sockets)
// are not shown.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"
#include "console/dos/machine.h"

namespace dos {
namespace detail {
namespace {

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

void fill_part(std::string& out, size_t at, size_t width, const std::string& part) {
    for (size_t i = 0; i < width && i < part.size(); ++i) {
        if (part[i] == '*') {
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(at + i),
                      out.begin() + static_cast<std::ptrdiff_t>(at + width), '?');
            return;
        }
        out[at + i] = part[i];
    }
}

// The 11-character form of an upper-case name or pattern.
std::string fcb_form(const std::string& name) {
    std::string out(11, ' ');
    const size_t dot = name.find('.');
    fill_part(out, 0, 8, name.substr(0, dot));
    if (dot != std::string::npos) fill_part(out, 8, 3, name.substr(dot + 1));
    return out;
}

bool fcb_match(const std::string& pattern, const std::string& name) {
    for (size_t i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

// A pattern's last component: a DOS name in which "*" and "?" may stand.
bool valid_pattern(std::string text) {
    if (text.empty() || text.size() > kMaxHostName) return false;
    std::replace(text.begin(), text.end(), '*', 'A');
    std::replace(text.begin(), text.end(), '?', 'A');
    return !invisible_host_name(text);
}

struct EntryInfo {
    uint8_t attrib;
    uint32_t size;
};

std::optional<EntryInfo> entry_info(const std::string& host, bool readonly_drive) {
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return std::nullopt;
    EntryInfo info{0, 0};
    if (S_ISDIR(st.st_mode)) {
        info.attrib = attr::kDirectory;
    } else if (S_ISREG(st.st_mode)) {
        info.attrib = attr::kArchive;
        if ((st.st_mode & S_IWUSR) == 0) info.attrib |= attr::kReadOnly;
        info.size = static_cast<uint32_t>(std::min<off_t>(st.st_size, UINT32_MAX));
    } else {
        return std::nullopt;
    }
    if (readonly_drive) info.attrib |= attr::kReadOnly;
    char value[64];
    const ssize_t n = getxattr(host.c_str(), "user.DOSATTRIB", value, sizeof value);
    if (n > 0) {
        const unsigned bits = parse_dos_attrib(std::string(value, static_cast<size_t>(n)));
        info.attrib |= static_cast<uint8_t>(bits & (attr::kHidden | attr::kSystem));
    }
    return info;
}

}  // namespace

unsigned parse_dos_attrib(const std::string& value) {
    size_t begin = 0, end = value.size();
    while (end > begin && (value[end - 1] == '\0' || value[end - 1] == ' ' || value[end - 1] == '\n')) --end;
    while (begin < end && value[begin] == ' ') ++begin;
    const std::string text = value.substr(begin, end - begin);
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 8) return 0;
    unsigned result = 0;
    for (const char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return 0;
        result = result * (hex ? 16u : 10u) + static_cast<unsigned>(d);
    }
    return result;
}

}  // namespace detail

int find_first(const char* pattern, int search_attr, FindData* fd) {
    using namespace detail;
    if (fd == nullptr) return -1;
    fd->pending.clear();
    fd->name[0] = '\0';
    if (pattern == nullptr) return -1;
    const std::string text = pattern;
    if (text.size() > kMaxDosPath) return -1;

    std::string dir_part, last;
    const size_t cut = text.find_last_of("\\/");
    if (cut != std::string::npos) {
        dir_part = text.substr(0, cut + 1);
        last = text.substr(cut + 1);
    } else if (text.size() >= 2 && text[1] == ':') {
        dir_part = text.substr(0, 2);
        last = text.substr(2);
    } else {
        last = text;
    }
    if (dir_part.empty() || dir_part.back() == ':') dir_part += '.';
    if (!valid_pattern(last)) return -1;

    const std::optional<Resolved> dir = resolve(dir_part);
    if (!dir || !dir->exists) return -1;
    struct stat st;
    if (stat(dir->host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
    const Drive& drive = *mounted_drive(dir->drive);

    std::vector<std::string> names;
    if (has_wildcard(last)) {
        std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir->host.c_str()), closedir);
        if (!d) return -1;
        const std::string wanted = fcb_form(upper(last));
        while (const dirent* e = readdir(d.get())) {
            const std::string name = e->d_name;
            if (invisible_host_name(name) || !is_8_3(upper(name))) continue;
            if (fcb_match(wanted, fcb_form(upper(name)))) names.push_back(name);
        }
    } else if (const std::optional<std::string> name = find_host_entry(dir->host, last)) {
        names.push_back(*name);
    }
    // Links that lead out of the drive are not there.
    std::erase_if(names, [&](const std::string& n) {
        const std::string host = host_child(dir->host, n);
        struct stat ls;
        return lstat(host.c_str(), &ls) != 0 || (S_ISLNK(ls.st_mode) && !inside_root(drive, host));
    });
    // Offered in byte order of the host names; kept reversed so that each
    // find_next takes the last one.
    std::sort(names.begin(), names.end(), std::greater<>());

    fd->host_dir = dir->host;
    fd->pattern = last;
    fd->search_attr = static_cast<uint8_t>(search_attr);
    fd->pending = std::move(names);
    fd->readonly_drive = dir->readonly;
    return find_next(fd);
}

int find_next(FindData* fd) {
    using namespace detail;
    if (fd == nullptr) return -1;
    constexpr uint8_t kSelective = attr::kHidden | attr::kSystem | attr::kDirectory;
    while (!fd->pending.empty()) {
        const std::string name = std::move(fd->pending.back());
        fd->pending.pop_back();
        const std::optional<EntryInfo> info = entry_info(host_child(fd->host_dir, name), fd->readonly_drive);
        if (!info || (info->attrib & kSelective & ~fd->search_attr) != 0) continue;
        const std::string shown = upper(name).substr(0, sizeof fd->name - 1);
        std::memcpy(fd->name, shown.c_str(), shown.size() + 1);
        fd->attrib = info->attrib;
        fd->size = info->size;
        return 0;
    }
    return -1;
}

}  // namespace dos
