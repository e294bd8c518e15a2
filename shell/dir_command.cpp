#include "shell/dir_command.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "console/dos/dos.h"
#include "console/dos/place.h"
#include "console/screen_size.h"
#include "shell/dos_path.h"
#include "shell/drives.h"
#include "shell/matching_entries.h"
#include "shell/messages.h"
#include "shell/pause.h"
#include "shell/text.h"

namespace shell {
namespace {

// The lines a /P page holds before its pause: the screen's rows less the
// pause's own and the one it leaves blank.
constexpr int kPageLines = con::kRows - 2;
// A /W row: five names in columns of 15, one blank between.
constexpr int kWideColumns = 5;
constexpr int kWideWidth = 15;

struct Entry {
    std::string name;  // as DOS shows it: "DUEWATCH.EXE", ".", ".."
    bool directory = false;
    uint64_t size = 0;
    time_t modified = 0;
};

struct Request {
    bool wide = false, paged = false;
    std::string path;  // as typed; empty for the current directory
};

// The switches and the path; false after writing what is wrong.
bool parse(std::string_view tail, Request* r, Host& host) {
    for (const std::string& word : split_blanks(tail)) {
        if (word[0] != '/') {
            if (!r->path.empty()) {
                host.write(std::string(msg::kTooManyParameters) + word + "\n");
                return false;
            }
            r->path = word;
            continue;
        }
        // "/W/P" is two switches.
        for (size_t i = 0; i < word.size(); i += 2) {
            const char c = i + 1 < word.size() ? static_cast<char>(word[i + 1] & ~0x20) : 0;
            if (word[i] != '/' || (c != 'W' && c != 'P') ||
                (i + 2 < word.size() && word[i + 2] != '/')) {
                host.write(std::string(msg::kInvalidSwitch) + word.substr(i, 2) + "\n");
                return false;
            }
            (c == 'W' ? r->wide : r->paged) = true;
        }
    }
    return true;
}

// "DUEWATCH EXE", "MOXIL       ", ".           ": the name and the
// extension in their columns.
std::string columns(const std::string& name) {
    const size_t dot = name == "." || name == ".." ? std::string::npos : name.find('.');
    std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    base.resize(std::max<size_t>(base.size(), 8), ' ');
    ext.resize(std::max<size_t>(ext.size(), 3), ' ');
    return base + " " + ext;
}

// "12-22-26  10:05a"
std::string stamp(time_t t) {
    struct tm tm {};
    localtime_r(&t, &tm);
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char out[32];
    std::snprintf(out, sizeof out, "%02d-%02d-%02d  %2d:%02d%c", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100, hour,
                  tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
    return out;
}

std::string long_line(const Entry& e) {
    char size[32];
    if (e.directory)
        std::snprintf(size, sizeof size, " <DIR>    ");
    else
        std::snprintf(size, sizeof size, "%10llu", static_cast<unsigned long long>(e.size));
    return columns(e.name) + size + " " + stamp(e.modified);
}

std::string wide_name(const Entry& e) {
    std::string name = e.directory ? "[" + e.name + "]" : e.name;
    name.resize(std::max<size_t>(name.size(), kWideWidth), ' ');
    return name;
}

Entry entry_of(std::string name, const dos::Place& place) {
    Entry e;
    e.name = std::move(name);
    e.directory = place.kind == dos::Kind::kDirectory;
    e.size = e.directory ? 0 : static_cast<uint64_t>(place.st.st_size);
    e.modified = place.st.st_mtime;
    return e;
}

// Writes the listing's lines, pausing after each full page with /P.
class Lines {
public:
    Lines(Host& host, bool paged, std::string directory)
        : host_(host), paged_(paged), directory_(std::move(directory)) {}

    // False when a break came at a pause.
    bool put(const std::string& line) {
        host_.write(line + "\n");
        if (!paged_ || ++count_ < kPageLines) return true;
        if (!pause_for_key(host_)) return false;
        host_.write("\n(continuing " + directory_ + ")\n");
        count_ = 2;
        return true;
    }

private:
    Host& host_;
    bool paged_;
    std::string directory_;
    int count_ = 0;
};

// The directory to list and the pattern to match in it: a directory named
// alone lists all of it; a name without an extension stands for NAME.*, as
// in DOS.
struct Target {
    std::string directory;  // as typed, or "." and a drive
    std::string pattern;
};

Target target_of(const std::string& path, int drive) {
    const std::string drive_text = std::string(1, static_cast<char>('A' + drive)) + ":";
    if (path.empty() || (path.size() == 2 && path[1] == ':')) return {drive_text + ".", "*.*"};
    if (!has_wildcard(path)) {
        const std::optional<dos::Place> p = dos::locate(path);
        if (p && p->kind == dos::Kind::kDirectory) return {path, "*.*"};
    }
    std::string dir(directory_part(path)), name(name_part(path));
    if (dir.empty()) dir = ".";
    else if (dir.back() == ':') dir += ".";
    if (name.find('.') == std::string::npos) name += ".*";
    return {dir, name};
}

}  // namespace

int dir_command(std::string_view tail, Host& host) {
    Request r;
    if (!parse(tail, &r, host)) return 1;
    const int drive = drive_of(r.path, dos::current_drive());
    if (!drive_mounted(drive)) {
        host.write(msg::kInvalidDrive);
        return 1;
    }
    const Target t = target_of(r.path, drive);
    const std::optional<dos::Place> dir = dos::locate(t.directory);
    const bool found_dir = dir && dir->kind == dos::Kind::kDirectory;
    // The directory as DOS names it: its canonical path, or what was typed.
    std::string shown = found_dir ? dir->dos : upper(t.directory);
    if (found_dir && shown.size() > 3 && shown.back() == '\\') shown.pop_back();

    Lines lines(host, r.paged, shown);
    const char letter = static_cast<char>('A' + drive);
    const std::string volume = std::string(" Volume in drive ") + letter + msg::kNoLabel;
    for (const std::string& line : {std::string(), volume, " Directory of " + shown, std::string()})
        if (!lines.put(line)) return 1;

    std::vector<Entry> entries;
    if (found_dir) {
        if (!dir->is_root() && matches_every_name(t.pattern)) {
            entries.push_back(entry_of(".", *dir));
            if (const std::optional<dos::Place> up = dos::locate(join_dos(dir->dos, "..")))
                entries.push_back(entry_of("..", *up));
        }
        for (const MatchingEntry& f : matching_entries(join_dos(dir->dos, t.pattern), true))
            entries.push_back(entry_of(f.name, f.place));
    }
    if (entries.empty()) {
        host.write(msg::kFileNotFoundAlone);
        return 1;
    }

    uint64_t bytes = 0;
    if (r.wide) {
        std::string row;
        for (size_t i = 0; i < entries.size(); ++i) {
            row += (i % kWideColumns == 0 ? "" : " ") + wide_name(entries[i]);
            if (i % kWideColumns == kWideColumns - 1 || i + 1 == entries.size()) {
                row.erase(row.find_last_not_of(' ') + 1);
                if (!lines.put(row)) return 1;
                row.clear();
            }
        }
    } else {
        for (const Entry& e : entries)
            if (!lines.put(long_line(e))) return 1;
    }
    for (const Entry& e : entries) bytes += e.size;

    const dos::DiskFree free = dos::disk_free(drive + 1);
    const uint64_t free_bytes =
        uint64_t{free.avail_clusters} * free.bytes_per_sector * free.sectors_per_cluster;
    char totals[96];
    std::snprintf(totals, sizeof totals, "%9zu file(s) %10llu bytes", entries.size(),
                  static_cast<unsigned long long>(bytes));
    if (!lines.put(totals)) return 1;
    std::snprintf(totals, sizeof totals, "%28llu bytes free", static_cast<unsigned long long>(free_bytes));
    if (!lines.put(totals)) return 1;
    return 0;
}

}  // namespace shell
