// Directory search: find first and find next, DOS wildcards and attributes.
//
// A pattern is matched as DOS matched it, in the 11-character form of an 8.3
// name: "*" fills the rest of its part (name or extension) with "?", and "?"
// matches any character, also the blank padding, so "?" stands for one
// character or none at the end of a part. "*.*" is everything, "*." and "*"
// the names without an extension. Only host names that are 8.3 names take
// part in a wildcard search; a search without wildcards finds the named entry
// whatever the length of its host name (its entry then holds the first 12
// characters). Of host names that differ only in case a search lists one,
// the first in byte order, which is also the one a path with that name
// opens: DOS programs see one file under one name.
//
// Attributes: a directory is one; every plain file has the archive bit; a
// file without write permission for its owner, or any entry on a read-only
// drive, is read-only; hidden and system come from the user.DOSATTRIB
// extended attribute ("0x22"). Other host entries (devices, pipes, sockets)
// are not shown.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"
#include "console/dos/fixed_name.h"
#include "console/dos/machine.h"
#include "console/dos/place.h"

namespace dos {
namespace detail {
namespace {

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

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

std::optional<EntryInfo> entry_info(const Place& place) {
    EntryInfo info{0, 0};
    if (place.kind == Kind::kDirectory) {
        info.attrib = attr::kDirectory;
    } else if (place.kind == Kind::kFile) {
        info.attrib = attr::kArchive;
        if ((place.st.st_mode & S_IWUSR) == 0) info.attrib |= attr::kReadOnly;
        info.size = static_cast<uint32_t>(std::min<off_t>(place.st.st_size, UINT32_MAX));
    } else {
        return std::nullopt;
    }
    if (place.readonly) info.attrib |= attr::kReadOnly;
    info.attrib |= static_cast<uint8_t>(dos_attrib_bits(place) & (attr::kHidden | attr::kSystem));
    return info;
}

// The host names of a directory that a wildcard matches, one for each DOS
// name: of names that differ only in case, the first in byte order.
std::vector<std::string> matching_names(const Place& dir, const std::string& pattern) {
    std::vector<std::string> names;
    const Fd list = open_directory(dir, O_RDONLY);
    if (!list) return names;
    DIR* d = fdopendir(fcntl(list.get(), F_DUPFD_CLOEXEC, 0));
    if (d == nullptr) return names;
    const std::string wanted = fixed_form(upper(pattern));
    std::map<std::string, std::string> by_dos_name;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        const std::string shown = upper(name);
        if (invisible_host_name(name) || !is_8_3(shown) || !fcb_match(wanted, fixed_form(shown))) continue;
        auto [it, added] = by_dos_name.emplace(shown, name);
        if (!added && name < it->second) it->second = name;
    }
    closedir(d);
    for (auto& [shown, name] : by_dos_name) names.push_back(std::move(name));
    return names;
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

unsigned dos_attrib_bits(const Place& place) {
    // Through the descriptor's name in /proc, so that no host path is walked.
    std::string path = "/proc/self/fd/" + std::to_string(place.parent());
    if (!place.name.empty()) path += "/" + place.name;
    char value[64];
    // The entry itself (never a link by now), or the directory the magic
    // link stands for.
    const ssize_t n = place.name.empty() ? getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value)
                                         : lgetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
    return n > 0 ? parse_dos_attrib(std::string(value, static_cast<size_t>(n))) : 0;
}

}  // namespace detail

int find_first(const char* pattern, int search_attr, FindData* fd) {
    using namespace detail;
    if (fd == nullptr) return -1;
    fd->pending.clear();
    fd->dir.reset();
    fd->host_name.clear();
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
    const std::optional<Place> found_dir = locate(dir_part);
    if (!found_dir || found_dir->kind != Kind::kDirectory) return -1;
    std::optional<Place> dir = inside(*found_dir);
    if (!dir) return -1;

    // A device is there in every directory, as DOS reports it ("IF EXIST
    // C:\DIR\NUL" tells that C:\DIR exists); it is never a host entry.
    if (!has_wildcard(last) && !device_name(last).empty()) {
        const std::string device = device_name(last);
        std::memcpy(fd->name, device.c_str(), device.size() + 1);
        fd->attrib = 0;
        fd->size = 0;
        return 0;
    }
    if (!valid_pattern(last)) return -1;

    std::vector<std::string> names;
    if (has_wildcard(last)) {
        names = matching_names(*dir, last);
    } else if (const std::optional<Place> entry = child_of(*dir, last); entry && entry->exists()) {
        names.push_back(entry->dos_names.back());
    }
    // Offered in byte order of the host names; kept reversed so that each
    // find_next takes the last one.
    std::sort(names.begin(), names.end(), std::greater<>());

    fd->dir = std::make_shared<const Place>(std::move(*dir));
    fd->search_attr = static_cast<uint8_t>(search_attr);
    fd->pending = std::move(names);
    return find_next(fd);
}

int find_next(FindData* fd) {
    using namespace detail;
    if (fd == nullptr || !fd->dir) return -1;
    constexpr uint8_t kSelective = attr::kHidden | attr::kSystem | attr::kDirectory;
    while (!fd->pending.empty()) {
        const std::string name = std::move(fd->pending.back());
        fd->pending.pop_back();
        // Links that lead out of the drive are not there.
        const std::optional<Place> entry = child_of(*fd->dir, name, true);
        if (!entry) continue;
        const std::optional<EntryInfo> info = entry_info(*entry);
        if (!info || (info->attrib & kSelective & ~fd->search_attr) != 0) continue;
        const std::string shown = upper(name).substr(0, sizeof fd->name - 1);
        std::memcpy(fd->name, shown.c_str(), shown.size() + 1);
        fd->attrib = info->attrib;
        fd->size = info->size;
        fd->host_name = name;
        return 0;
    }
    return -1;
}

std::optional<Place> found_place(const FindData& fd) {
    if (!fd.dir || fd.host_name.empty()) return std::nullopt;
    return child_of(*fd.dir, fd.host_name, true);
}

}  // namespace dos
