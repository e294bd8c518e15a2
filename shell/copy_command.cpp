#include "shell/copy_command.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "shell/dos_path.h"
#include "shell/file_copy.h"
#include "shell/messages.h"
#include "shell/text.h"

namespace shell {
namespace {

struct Source {
    std::string shown;  // as the wildcard listing shows it
    std::string name;   // its DOS name, which a directory target receives
    std::string host;
};

struct Target {
    bool directory = false;
    std::string dos;   // canonical DOS path
    std::string host;
    bool readonly = false;
};

std::optional<struct stat> host_stat(const std::string& host) {
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return std::nullopt;
    return st;
}

bool is_directory(const std::string& host) {
    auto st = host_stat(host);
    return st && S_ISDIR(st->st_mode);
}

bool same_file(const std::string& a, const std::string& b) {
    auto sa = host_stat(a), sb = host_stat(b);
    return sa && sb && sa->st_dev == sb->st_dev && sa->st_ino == sb->st_ino;
}

// Every plain file that a wildcard pattern matches, in directory order.
std::vector<Source> expand_pattern(const std::string& pattern, std::string_view shown_dir) {
    std::vector<Source> out;
    dos::FindData fd;
    std::string dir(directory_part(pattern));
    for (int rc = dos::find_first(pattern.c_str(), 0, &fd); rc == 0; rc = dos::find_next(&fd)) {
        if (fd.attrib & dos::attr::kDirectory) continue;
        auto r = dos::resolve(join_dos(dir, fd.name));
        if (!r || !r->exists) continue;
        out.push_back({std::string(shown_dir) + fd.name, fd.name, r->host});
    }
    return out;
}

// The files the source names; empty when there are none.
std::vector<Source> expand_source(const std::string& source, bool* listed) {
    *listed = false;
    if (has_wildcard(source)) {
        *listed = true;
        return expand_pattern(source, directory_part(source));
    }
    auto r = dos::resolve(source);
    if (!r || !r->exists) return {};
    if (is_directory(r->host)) {
        *listed = true;
        std::string shown = join_dos(source, "");
        return expand_pattern(join_dos(r->dos, "*.*"), shown);
    }
    auto st = host_stat(r->host);
    if (!st || !S_ISREG(st->st_mode)) return {};
    return {{source, dos_name(name_part(r->dos)), r->host}};
}

bool drive_mounted(int drive) {
    return drive >= 0 && drive < dos::kDrives && dos::machine().drives[drive].mounted;
}

// Resolves the target; on failure writes the reason and returns nullopt.
std::optional<Target> resolve_target(std::string text, Host& host) {
    int drive = drive_of(text, dos::current_drive());
    if (!drive_mounted(drive)) {
        host.write(msg::kInvalidDrive);
        return std::nullopt;
    }
    bool must_be_directory = false;
    while (text.size() > 1 && is_path_separator(text.back()) && text[text.size() - 2] != ':') {
        text.pop_back();
        must_be_directory = true;
    }
    if (text.size() == 3 && text[1] == ':' && is_path_separator(text[2])) must_be_directory = true;

    auto r = dos::resolve(text);
    if (!r) {
        std::string dir(directory_part(text));
        auto parent = dos::resolve(dir.empty() ? std::string(".") : dir);
        bool parent_ok = !must_be_directory && parent && parent->exists && is_directory(parent->host);
        host.write(parent_ok ? msg::kFileCreation : msg::kInvalidDirectory);
        return std::nullopt;
    }
    Target t;
    t.dos = r->dos;
    t.host = r->host;
    t.readonly = r->readonly;
    t.directory = r->exists && is_directory(r->host);
    if (must_be_directory && !t.directory) {
        host.write(msg::kInvalidDirectory);
        return std::nullopt;
    }
    return t;
}

// Copies the sources into one target file; false after writing why not.
bool copy_one(const std::vector<std::string>& sources, const std::string& target_dos,
              const Target& where, const std::string& shown, Host& host) {
    auto r = dos::resolve(target_dos);
    if (!r) {
        host.write(msg::kFileCreation);
        return false;
    }
    if (where.readonly || r->readonly) {
        host.write(msg::kAccessDenied);
        return false;
    }
    if (r->exists) {
        auto st = host_stat(r->host);
        if (st && S_ISDIR(st->st_mode)) {
            host.write(msg::kFileCreation);
            return false;
        }
        if (st && (st->st_mode & S_IWUSR) == 0) {  // read-only, as DOS sees it
            host.write(msg::kAccessDenied);
            return false;
        }
    }
    switch (copy_into_place(sources, r->host)) {
    case CopyResult::kOk: return true;
    case CopyResult::kAccessDenied: host.write(msg::kAccessDenied); break;
    case CopyResult::kDiskFull: host.write(msg::kDiskFull); break;
    case CopyResult::kInvalidDirectory: host.write(msg::kInvalidDirectory); break;
    case CopyResult::kReadError: host.write(std::string(msg::kReadError) + shown + "\n"); break;
    case CopyResult::kFailed: host.write(msg::kFileCreation); break;
    }
    return false;
}

}  // namespace

int copy_command(std::string_view tail, Host& host) {
    std::vector<std::string> words = split_blanks(tail);
    if (words.empty()) {
        host.write(msg::kRequiredParameter);
        return 1;
    }
    if (words.size() > 2) {
        host.write(std::string(msg::kTooManyParameters) + words[2] + "\n");
        return 1;
    }
    const std::string& source_text = words[0];
    std::string target_text = words.size() > 1 ? words[1] : std::string(".");

    bool listed = false;
    std::vector<Source> sources = expand_source(source_text, &listed);
    if (sources.empty()) {
        host.write(std::string(msg::kFileNotFound) + source_text + "\n");
        host.write(msg::files_copied(0));
        return 1;
    }
    auto target = resolve_target(target_text, host);
    if (!target) {
        host.write(msg::files_copied(0));
        return 1;
    }

    int copied = 0;
    bool all = true;
    if (target->directory) {
        for (const Source& s : sources) {
            std::string dest = join_dos(target->dos, s.name);
            auto r = dos::resolve(dest);
            if (r && r->exists && same_file(s.host, r->host)) {
                host.write(msg::kOntoItself);
                all = false;
                break;
            }
            if (listed) host.write(s.shown + "\n");
            if (!copy_one({s.host}, dest, *target, s.shown, host)) {
                all = false;
                break;
            }
            ++copied;
        }
    } else {
        // Several files onto one file are joined into it, as DOS does.
        // The target itself is left out of what is joined into it.
        std::vector<std::string> hosts;
        for (const Source& s : sources) {
            if (same_file(s.host, target->host)) continue;
            if (listed) host.write(s.shown + "\n");
            hosts.push_back(s.host);
        }
        if (hosts.empty()) {
            host.write(msg::kOntoItself);
            all = false;
        } else {
            if (copy_one(hosts, target->dos, *target, sources.front().shown, host)) {
                copied = 1;
            } else {
                all = false;
            }
        }
    }
    host.write(msg::files_copied(copied));
    return all ? 0 : 1;
}

}  // namespace shell
