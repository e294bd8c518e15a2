// A resolved place on a drive: what every file operation of the DOS layer
// acts on, and what COPY and the program search share.
//
// A place holds the directory descriptors from its drive's root down to the
// directory that holds the entry, each opened relative to the one before
// without following symbolic links, and the entry's host name in the last of
// them. Every operation takes its last step relative to that descriptor
// (openat, mkdirat, unlinkat, renameat2, fstatat), so no host path is ever
// walked again and nothing swapped in after the resolution can lead it out
// of the drive. A symbolic link is followed only when it stays inside its
// drive, and then resolved by the layer itself within the drive.
//
// DOS paths: "\" or "/" separate, a drive letter and colon are optional,
// "." and ".." work (".." at a drive's root stays there). A component that
// names an existing host entry matches it case-insensitively, the exact
// spelling first, else the first in byte order of the names that differ
// only in case; a component that names nothing yet must be an 8.3 name and
// keeps its spelling. NUL, CON, AUX, PRN, COM1 to COM4 and LPT1 to LPT3,
// with any extension and in any directory, are devices, never host files.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/fd.h"

namespace dos {

enum class Kind { kMissing, kFile, kDirectory, kDevice, kOther };

using hostfs::Fd;
using hostfs::SharedDir;

struct Place {
    int drive = -1;                // 0 = A
    bool readonly = false;         // the drive is write-protected
    Kind kind = Kind::kMissing;
    std::string dos;               // canonical DOS path, for messages: "C:\MOXIL\FILE.TXT"
    std::string device;            // for kDevice: "NUL", "CON", "COM1" ...

    // The drive's root, then each directory down to the one that holds the
    // entry (links inside the drive already followed).
    std::vector<SharedDir> dirs;
    // The entry's host name in dirs.back(); empty when the place is that
    // directory itself (a drive's root).
    std::string name;
    // The host spelling of each DOS component from the drive's root: what a
    // current directory keeps.
    std::vector<std::string> dos_names;
    // Where the last component was a link inside the drive: the link itself,
    // which rename and remove act on.
    SharedDir link_dir;
    std::string link_name;

    struct stat st {};             // the entry's status, when it exists

    bool exists() const { return kind != Kind::kMissing && kind != Kind::kDevice; }
    bool is_root() const { return dos_names.empty(); }
    int parent() const { return dirs.back()->get(); }
};

// Resolves a DOS path on the current machine. Fails (nullopt) for an
// unmounted drive, a missing or invisible intermediate directory, a name too
// long or holding characters DOS names cannot hold, a new name that is no
// 8.3 name, a device as a directory, or a symbolic link out of the drive.
std::optional<Place> locate(std::string_view dos_path);

// The same directory with the directory itself as the last descriptor (and
// no name), so that the places inside it need no further step.
std::optional<Place> inside(const Place& directory);

// The entry `name` (one DOS component, or a host name when `host_name`)
// inside the directory place `directory`; fails as locate() does.
std::optional<Place> child_of(const Place& directory, std::string_view name, bool host_name = false);

// The directory itself, opened with `flags` (O_RDONLY to read its entries,
// O_PATH to stand as a working directory); an invalid Fd when the place is no
// directory.
Fd open_directory(const Place& place, int flags);

// The file itself, opened without following a link and without blocking
// (O_NONBLOCK, which a plain file ignores), `flags` added; an invalid Fd,
// with errno set, unless it is a plain file.
Fd open_file(const Place& place, int flags);

// The device a DOS name stands for ("NUL", "COM1" ...), or empty.
std::string device_name(std::string_view name);

// True when a host directory entry name is invisible to DOS programs: it
// holds a blank, a control character or one of "*+,/:;<=>?[\]| or begins
// with a dot, so that a name a directory search reports can never split or
// extend a command line, or it names a device.
bool invisible_host_name(std::string_view name);

}  // namespace dos
