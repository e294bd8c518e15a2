#include "shell/copy_command.h"

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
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

struct Source {
    std::string shown;  // as the wildcard listing shows it
    std::string name;   // its DOS name, which a directory target receives
    dos::Place place;   // the file, or the NUL device
};

bool same_file(const dos::Place& a, const dos::Place& b) {
    return a.exists() && b.exists() && a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino;
}

// Every plain file that a wildcard pattern matches, in directory order.
std::vector<Source> expand_pattern(const std::string& pattern, std::string_view shown_dir) {
    std::vector<Source> out;
    for (MatchingEntry& f : matching_entries(pattern))
        out.push_back({std::string(shown_dir) + f.name, f.name, std::move(f.place)});
    return out;
}

// The files the source names; empty when there are none. A device other
// than NUL cannot be read here: its message is written into *device_error.
std::vector<Source> expand_source(const std::string& source, bool* listed, std::string* device_error) {
    *listed = false;
    if (has_wildcard(source)) {
        *listed = true;
        return expand_pattern(source, directory_part(source));
    }
    std::optional<dos::Place> p = dos::locate(source);
    if (!p) return {};
    if (p->kind == dos::Kind::kDevice) {
        if (p->device != "NUL") {
            *device_error = msg::device_fault("reading", p->device);
            return {};
        }
        std::string device = p->device;
        return {{source, device, std::move(*p)}};
    }
    if (p->kind == dos::Kind::kDirectory) {
        *listed = true;
        return expand_pattern(join_dos(p->dos, "*.*"), join_dos(source, ""));
    }
    if (p->kind != dos::Kind::kFile) return {};
    std::string name = dos_name(name_part(p->dos));
    return {{source, std::move(name), std::move(*p)}};
}

// Resolves the target; on failure writes the reason and returns nullopt.
std::optional<dos::Place> resolve_target(std::string text, Host& host) {
    const int drive = drive_of(text, dos::current_drive());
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

    std::optional<dos::Place> p = dos::locate(text);
    if (!p) {
        const std::string dir(directory_part(text));
        const std::optional<dos::Place> parent = dos::locate(dir.empty() ? std::string(".") : dir);
        const bool parent_ok = !must_be_directory && parent && parent->kind == dos::Kind::kDirectory;
        host.write(parent_ok ? msg::kFileCreation : msg::kInvalidDirectory);
        return std::nullopt;
    }
    if (must_be_directory && p->kind != dos::Kind::kDirectory) {
        host.write(msg::kInvalidDirectory);
        return std::nullopt;
    }
    if (p->kind == dos::Kind::kDevice && p->device != "NUL" && p->device != "CON") {
        host.write(msg::device_fault("writing", p->device));
        return std::nullopt;
    }
    return p;
}

// True when a file may be written at `target`; otherwise writes why not.
bool writable_target(const dos::Place& target, Host& host) {
    if (target.readonly) {
        host.write(msg::kAccessDenied);
        return false;
    }
    if (target.kind != dos::Kind::kMissing && target.kind != dos::Kind::kFile) {
        host.write(msg::kFileCreation);
        return false;
    }
    if (target.kind == dos::Kind::kFile && (target.st.st_mode & S_IWUSR) == 0) {  // read-only, as DOS sees it
        host.write(msg::kAccessDenied);
        return false;
    }
    return true;
}

// The message of a failed write.
void report(CopyResult r, Host& host) {
    switch (r) {
    case CopyResult::kOk: case CopyResult::kBreak: case CopyResult::kReadError: break;
    case CopyResult::kAccessDenied: host.write(msg::kAccessDenied); break;
    case CopyResult::kDiskFull: host.write(msg::kDiskFull); break;
    case CopyResult::kInvalidDirectory: host.write(msg::kInvalidDirectory); break;
    case CopyResult::kFailed: host.write(msg::kFileCreation); break;
    }
}

// Copies the sources into one target file; false after writing why not.
bool copy_one(const std::vector<const Source*>& sources, const dos::Place& target, Host& host,
              bool* broken) {
    if (!writable_target(target, host)) return false;
    std::vector<const dos::Place*> places;
    for (const Source* s : sources) places.push_back(&s->place);
    size_t failed = 0;
    const CopyResult r = copy_into_place(places, target, &failed);
    if (r == CopyResult::kOk) return true;
    if (r == CopyResult::kReadError) host.write(std::string(msg::kReadError) + sources[failed]->shown + "\n");
    if (r == CopyResult::kBreak) *broken = true;
    report(r, host);
    return false;
}

// COPY CON TARGET: the lines typed, each written with CR LF, until a line
// with Ctrl-Z (^Z), whose text before the mark ends the file. The file takes
// its name only then; a break drops it, and the count line with it.
int copy_from_keyboard(const std::string& target_text, Host& host) {
    std::optional<dos::Place> target = resolve_target(target_text, host);
    if (!target) {
        host.write(msg::files_copied(0));
        return 1;
    }
    const bool device = target->kind == dos::Kind::kDevice;
    if (!device && !writable_target(*target, host)) {
        host.write(msg::files_copied(0));
        return 1;
    }
    std::optional<PlaceWriter> file;
    if (!device) file.emplace(*target);
    for (bool end = false; !end;) {
        const std::optional<std::string> typed = host.read_line(kMaxCommandLine);
        if (!typed) return 1;
        const size_t mark = typed->find('\x1a');
        end = mark != std::string::npos;
        const std::string data = end ? typed->substr(0, mark) : *typed + "\r\n";
        if (device && target->device == "CON") host.write(end ? data : *typed + "\n");
        if (file && file->write(data) != CopyResult::kOk) break;
    }
    if (file) {
        const CopyResult r = file->commit();
        if (r != CopyResult::kOk) {
            report(r, host);
            host.write(msg::files_copied(0));
            return 1;
        }
    }
    host.write(msg::files_copied(1));
    return 0;
}

// Copies each source to a device (NUL or CON); the number of files copied.
int copy_to_device(const std::vector<Source>& sources, const dos::Place& device, bool listed, Host& host,
                   bool* all, bool* broken) {
    int copied = 0;
    for (const Source& s : sources) {
        if (con::poll_break()) {
            *broken = true;
            break;
        }
        if (listed) host.write(s.shown + "\n");
        ScreenText screen([&host](std::string_view text) { host.write(text); });
        const std::function<void(std::string_view)> sink = [&](std::string_view data) {
            if (device.device == "CON") screen(data);
        };
        const CopyResult r = copy_to_sink(s.place, sink);
        if (r == CopyResult::kBreak) {
            *broken = true;
            break;
        }
        if (r != CopyResult::kOk) {
            host.write(r == CopyResult::kAccessDenied ? std::string(msg::kAccessDenied)
                                                      : std::string(msg::kReadError) + s.shown + "\n");
            *all = false;
            break;
        }
        ++copied;
    }
    return copied;
}

}  // namespace

int copy_command(std::string_view tail, Host& host) {
    const std::optional<std::vector<std::string>> words = command_arguments(tail, 1, 2, host);
    if (!words) return 1;
    const std::string& source_text = (*words)[0];
    std::string target_text = words->size() > 1 ? (*words)[1] : std::string(".");
    if (const std::optional<dos::Place> from = dos::locate(source_text);
        from && from->kind == dos::Kind::kDevice && from->device == "CON")
        return copy_from_keyboard(target_text, host);

    bool listed = false;
    std::string device_error;
    std::vector<Source> sources = expand_source(source_text, &listed, &device_error);
    if (sources.empty()) {
        host.write(device_error.empty() ? std::string(msg::kFileNotFound) + source_text + "\n" : device_error);
        host.write(msg::files_copied(0));
        return 1;
    }
    std::optional<dos::Place> target = resolve_target(target_text, host);
    if (!target) {
        host.write(msg::files_copied(0));
        return 1;
    }

    int copied = 0;
    bool all = true, broken = false;
    if (target->kind == dos::Kind::kDevice) {
        copied = copy_to_device(sources, *target, listed, host, &all, &broken);
    } else if (target->kind == dos::Kind::kDirectory) {
        for (const Source& s : sources) {
            if (con::poll_break()) {
                broken = true;
                break;
            }
            const std::optional<dos::Place> dest = dos::child_of(*target, s.name);
            if (!dest) {
                host.write(msg::kFileCreation);
                all = false;
                break;
            }
            if (same_file(s.place, *dest)) {
                host.write(msg::kOntoItself);
                all = false;
                break;
            }
            if (listed) host.write(s.shown + "\n");
            if (!copy_one({&s}, *dest, host, &broken)) {
                all = false;
                break;
            }
            ++copied;
        }
    } else {
        // Several files onto one file are joined into it, as DOS does. The
        // target may be one of them: the new file is written beside it, so
        // its old content is joined where it stands in the list.
        std::vector<const Source*> joined;
        for (const Source& s : sources) {
            if (listed) host.write(s.shown + "\n");
            joined.push_back(&s);
        }
        if (joined.size() == 1 && same_file(joined.front()->place, *target)) {
            host.write(msg::kOntoItself);
            all = false;
        } else if (copy_one(joined, *target, host, &broken)) {
            copied = 1;
        } else {
            all = false;
        }
    }
    // A break stops the copy at once and stays pending, so that the
    // interpreter ends too.
    host.write(msg::files_copied(copied));
    return all && !broken ? 0 : 1;
}

}  // namespace shell
