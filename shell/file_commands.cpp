#include "shell/file_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "console/dos/place.h"
#include "shell/dos_path.h"
#include "shell/file_copy.h"
#include "shell/messages.h"
#include "shell/text.h"

namespace shell {
namespace {

// The one argument of a command; nullopt after writing what is wrong.
std::optional<std::string> one_argument(std::string_view tail, Host& host) {
    const std::vector<std::string> words = split_blanks(tail);
    if (words.empty()) {
        host.write(msg::kRequiredParameter);
        return std::nullopt;
    }
    if (words.size() > 1) {
        host.write(std::string(msg::kTooManyParameters) + words[1] + "\n");
        return std::nullopt;
    }
    return words[0];
}

// The plain files a name or pattern names, as the directory search finds
// them (hidden and system files are not among them), with their DOS paths.
struct Found {
    std::string path;  // the directory part as typed, then the host name
    std::string name;  // the DOS name
    dos::Place place;
};

std::vector<Found> plain_files(const std::string& pattern) {
    std::vector<Found> out;
    const std::string dir(directory_part(pattern));
    dos::FindData fd;
    for (int rc = dos::find_first(pattern.c_str(), 0, &fd); rc == 0; rc = dos::find_next(&fd)) {
        std::optional<dos::Place> p = dos::found_place(fd);
        // By its host name, which names this one entry exactly.
        if (p && p->kind == dos::Kind::kFile) out.push_back({dir + fd.host_name, fd.name, std::move(*p)});
    }
    return out;
}

bool read_only_drive(const std::string& path) {
    const int drive = drive_of(path, dos::current_drive());
    return drive >= 0 && drive < dos::kDrives && dos::machine().drives[drive].readonly;
}

// Asks until the answer is Y or N; nullopt at a break.
std::optional<bool> ask_yes_no(Host& host) {
    for (;;) {
        host.write(msg::kAreYouSure);
        const std::optional<std::string> answer = host.read_line(kMaxCommandLine);
        if (!answer) return std::nullopt;
        const std::string_view a = trim_blanks(*answer);
        if (a.size() == 1 && (a[0] == 'Y' || a[0] == 'y')) return true;
        if (a.size() == 1 && (a[0] == 'N' || a[0] == 'n')) return false;
    }
}

std::string current_directory_text(int drive) {
    return std::string(1, static_cast<char>('A' + drive)) + ":" + dos::machine().drives[drive].cwd;
}

}  // namespace

int type_command(std::string_view tail, Host& host) {
    const std::optional<std::string> name = one_argument(tail, host);
    if (!name) return 1;
    const std::optional<dos::Place> p = has_wildcard(*name) ? std::nullopt : dos::locate(*name);
    if (!p || p->kind == dos::Kind::kMissing) {
        host.write(std::string(msg::kFileNotFound) + *name + "\n");
        return 1;
    }
    if (p->kind == dos::Kind::kDevice) {
        if (p->device == "NUL") return 0;
        host.write(msg::device_fault("reading", p->device));
        return 1;
    }
    if (p->kind != dos::Kind::kFile) {
        host.write(msg::kAccessDenied);
        return 1;
    }
    ScreenText screen([&host](std::string_view text) { host.write(text); });
    switch (copy_to_sink(*p, std::ref(screen))) {
    case CopyResult::kOk: return 0;
    case CopyResult::kBreak: return 1;  // the interpreter shows it
    case CopyResult::kAccessDenied: host.write(msg::kAccessDenied); return 1;
    default: host.write(std::string(msg::kReadError) + *name + "\n"); return 1;
    }
}

int del_command(std::string_view tail, Host& host) {
    const std::optional<std::string> name = one_argument(tail, host);
    if (!name) return 1;
    if (!dos::device_name(name_part(*name)).empty()) {
        host.write(msg::kAccessDenied);
        return 1;
    }
    std::string pattern = *name;
    if (!has_wildcard(pattern)) {
        const std::optional<dos::Place> p = dos::locate(pattern);
        if (p && p->kind == dos::Kind::kDirectory) pattern = join_dos(pattern, "*.*");
    }
    if (has_wildcard(pattern) && matches_every_name(name_part(pattern))) {
        host.write(msg::kAllFilesDeleted);
        const std::optional<bool> yes = ask_yes_no(host);
        if (!yes) return 1;
        if (!*yes) return 0;
    }
    const std::vector<Found> files = plain_files(pattern);
    if (files.empty()) {
        host.write(msg::kFileNotFoundAlone);
        return 1;
    }
    if (read_only_drive(pattern)) {
        host.write(msg::kAccessDenied);
        return 1;
    }
    int status = 0;
    for (const Found& f : files) {
        if (dos::remove(f.path.c_str()) != 0) {
            host.write(msg::kAccessDenied);
            status = 1;
        }
    }
    return status;
}

int ren_command(std::string_view tail, Host& host) {
    const std::vector<std::string> words = split_blanks(tail);
    if (words.size() < 2) {
        host.write(msg::kRequiredParameter);
        return 1;
    }
    if (words.size() > 2) {
        host.write(std::string(msg::kTooManyParameters) + words[2] + "\n");
        return 1;
    }
    const std::string& from = words[0];
    const std::string& to = words[1];
    // The new name is a name alone: it stays in the old one's directory.
    if (!directory_part(to).empty()) {
        host.write(msg::kInvalidParameter);
        return 1;
    }
    const std::vector<Found> files = plain_files(from);
    if (files.empty()) {
        host.write(msg::kDuplicateOrNotFound);
        return 1;
    }
    if (read_only_drive(from)) {
        host.write(msg::kAccessDenied);
        return 1;
    }
    const std::string dir(directory_part(from));
    int status = 0;
    for (const Found& f : files) {
        const std::string name = renamed(f.name, to);
        if (name.empty() || dos::rename(f.path.c_str(), (dir + name).c_str()) != 0) {
            host.write(msg::kDuplicateOrNotFound);
            status = 1;
        }
    }
    return status;
}

int md_command(std::string_view tail, Host& host) {
    const std::optional<std::string> name = one_argument(tail, host);
    if (!name) return 1;
    if (dos::make_dir(name->c_str()) == 0) return 0;
    host.write(msg::kUnableToCreateDirectory);
    return 1;
}

int rd_command(std::string_view tail, Host& host) {
    const std::optional<std::string> name = one_argument(tail, host);
    if (!name) return 1;
    const std::optional<dos::Place> p = dos::locate(*name);
    if (p && p->kind == dos::Kind::kDirectory && !p->is_root()) {
        const std::string current = current_directory_text(p->drive);
        if (upper(current) == p->dos || upper(current).rfind(p->dos + "\\", 0) == 0) {
            host.write(std::string(msg::kRemoveCurrentDirectory) + p->dos + "\n");
            return 1;
        }
        if (p->readonly) {
            host.write(msg::kAccessDenied);
            return 1;
        }
    }
    if (dos::remove_dir(name->c_str()) == 0) return 0;
    host.write(msg::kCannotRemoveDirectory);
    return 1;
}

}  // namespace shell
