/*
 * Carries out TYPE, DEL, REN, MD and RD on the raw text that follows the command word, keeping no
 * state between calls. Each function splits its arguments first and stops if their number is
 * wrong. TYPE and RD then look up one place with dos::locate(), while DEL and REN gather a list of
 * matches through files_to_change(); MD leaves its checks to the DOS call. Error messages go out
 * through the same Host::write() as normal output, so the return value is what tells the
 * interpreter of a failure.
 */
#include "shell/file_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "console/dos/dos.h"
#include "console/dos/place.h"
#include "shell/arguments.h"
#include "shell/dos_path.h"
#include "shell/drives.h"
#include "shell/file_copy.h"
#include "shell/matching_entries.h"
#include "shell/messages.h"
#include "shell/text.h"

namespace shell {
namespace {

// The one argument of a command; nullopt after writing what is wrong.
std::optional<std::string> one_argument(std::string_view tail, Host& host) {
    const std::optional<std::vector<std::string>> words = command_arguments(tail, 1, 1, host);
    if (!words) return std::nullopt;
    return words->front();
}

// The plain files that a name or pattern names, for a command that changes
// them; nullopt after writing `none` when there are none, or why not on a
// read-only drive.
std::optional<std::vector<MatchingEntry>> files_to_change(const std::string& pattern, const char* none,
                                                          Host& host) {
    // The list is complete before the caller changes anything, so deleting or renaming entries
    // cannot disturb the search.
    std::vector<MatchingEntry> files = matching_entries(pattern);
    if (files.empty()) {
        host.write(none);
        return std::nullopt;
    }
    // The first match speaks for all: one pattern has one directory part, so its matches lie on
    // one drive. The empty case has to be handled before front() is used.
    if (files.front().place.readonly) {
        host.write(msg::kAccessDenied);
        return std::nullopt;
    }
    return files;
}

// Asks until the answer is Y or N; nullopt at a break.
std::optional<bool> ask_yes_no(Host& host) {
    // Blanks around the answer do not count, so " y " is a yes, but an empty line or a whole word
    // such as "YES" asks again.
    for (;;) {
        host.write(msg::kAreYouSure);
        const std::optional<std::string> answer = host.read_line(kMaxCommandLine);
        if (!answer) return std::nullopt;
        const std::string_view a = trim_blanks(*answer);
        if (a.size() == 1 && (a[0] == 'Y' || a[0] == 'y')) return true;
        if (a.size() == 1 && (a[0] == 'N' || a[0] == 'n')) return false;
    }
}

}  // namespace

int type_command(std::string_view tail, Host& host) {
    const std::optional<std::string> name = one_argument(tail, host);
    if (!name) return 1;
    // A pattern is not looked up at all: "*.TXT" ends in the same message as a missing file.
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
    // The screen object remembers that it has seen the end mark, so one object must serve all
    // blocks; std::ref passes it on without a copy. The bytes "A", CR, LF, "B", 26, "C" come out
    // as "A", LF, "B". The rest of the file is still read after the mark, but shows nothing.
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
    // Tested on the last part of the name and ahead of any lookup, so a device name behind a
    // directory is refused too.
    if (!dos::device_name(name_part(*name)).empty()) {
        host.write(msg::kAccessDenied);
        return 1;
    }
    std::string pattern = *name;
    // A plain name that turns out to be a directory becomes a pattern for its content, "C:\TMP"
    // giving "C:\TMP\*.*", and so also reaches the question below.
    if (!has_wildcard(pattern)) {
        const std::optional<dos::Place> p = dos::locate(pattern);
        if (p && p->kind == dos::Kind::kDirectory) pattern = join_dos(pattern, "*.*");
    }
    if (has_wildcard(pattern) && matches_every_name(name_part(pattern))) {
        host.write(msg::kAllFilesDeleted);
        const std::optional<bool> yes = ask_yes_no(host);
        // A break counts as a failure, while an answer of N is a normal end with status 0.
        if (!yes) return 1;
        if (!*yes) return 0;
    }
    const std::optional<std::vector<MatchingEntry>> files = files_to_change(pattern, msg::kFileNotFoundAlone, host);
    if (!files) return 1;
    // Each by its host name, which names that one entry exactly.
    const std::string dir(directory_part(pattern));
    int status = 0;
    for (const MatchingEntry& f : *files) {
        // A refused file does not stop the loop. With three files and the second refused, the
        // other two are deleted, one message is written and the status is 1.
        if (dos::remove((dir + f.host_name).c_str()) != 0) {
            host.write(msg::kAccessDenied);
            status = 1;
        }
    }
    return status;
}

int ren_command(std::string_view tail, Host& host) {
    const std::optional<std::vector<std::string>> words = command_arguments(tail, 2, 2, host);
    if (!words) return 1;
    const std::string& from = (*words)[0];
    const std::string& to = (*words)[1];
    // The new name is a name alone: it stays in the old one's directory.
    if (!directory_part(to).empty()) {
        host.write(msg::kInvalidParameter);
        return 1;
    }
    const std::optional<std::vector<MatchingEntry>> files = files_to_change(from, msg::kDuplicateOrNotFound, host);
    if (!files) return 1;
    const std::string dir(directory_part(from));
    int status = 0;
    for (const MatchingEntry& f : *files) {
        // The new name is built from the DOS name, but the entry is addressed by its host name. An
        // empty result means no usable name, and then dos::rename() is not called. Renames already
        // done stay when a later one fails.
        const std::string name = renamed(f.name, to);
        if (name.empty() || dos::rename((dir + f.host_name).c_str(), (dir + name).c_str()) != 0) {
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
        // The current directory of the drive that holds the place, which need not be the current
        // drive.
        const std::string current = current_directory_text(p->drive);
        // Refuses the current directory and those above it. With C:\A\B current, C:\A is refused
        // because "C:\A\" is a prefix; the added backslash keeps C:\A from matching a current
        // C:\AB. Only one side is converted, so the place's DOS path has to be in upper case
        // already.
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
