// The emulated machine: drive letters mounted on host directories, the
// current drive, each drive's current directory, the DOS PATH and the date.
//
// A program finds its machine in the environment variable DOSCON_MACHINE,
// which the program that started it wrote; without it, drive C: is the host
// root and the current directory is the host working directory. The encoding
// is a list of fields separated by single blanks; in every value the bytes
// '%', ',', '\', blanks, and bytes outside 0x21..0x7E are written as %XX
// (upper-case hex; a reader takes any %XX and a plain '\' too):
//
//   cur=C                          current drive letter
//   date=2026-12-22                pinned date (else the host's local date)
//   path=C:%5CDOS;C:%5CUTIL        the DOS PATH
//   drive=C,/host/dir,%5CMOXIL,rw,-,11,2049:1234
//       letter, host root (absolute), current directory (a DOS path from the
//       drive's root, beginning with "\"), rw or ro, fixed free bytes or "-",
//       the descriptor of the root that the program inherits, and the device
//       and inode of the directory mounted
//
// Unknown fields are ignored, so older and newer programs can share a tree.
// cur must name a mounted drive (without it: C:, else the first mounted
// drive); the date lies within 1980 to 2107; a current directory keeps the
// host's spelling of each name and holds no "." or ".." component.
//
// The roots pass from program to program as descriptors, never as paths: the
// tree's first program opens each root once, when it mounts it, and every
// program it starts inherits that descriptor. A program checks that each
// descriptor named is open, is a directory and is the one mounted (same
// device and inode), and never opens a root by its host path, so renaming or
// replacing the root's path while the tree runs changes nothing.
//
// The machine fails closed: the default table holds only when the variable
// is absent; a value that names no drive (empty, blank, or fields without a
// drive) is refused as any other that does not decode, and so is a drive
// whose descriptor fails the check. A refused machine ends the program when
// it starts, before it touches any file, with one line on standard error and
// status 2. Where the variable is absent, DOSCON_DATE (YYYY-MM-DD) pins the
// default machine's date, as doscmd's --date pins its machine's; tests run
// the programs so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/dos/place.h"

namespace dos {

constexpr int kDrives = 26;

struct Drive {
    bool mounted = false;
    std::string root;       // absolute host directory, no trailing "/" (except "/")
    std::string cwd = "\\"; // DOS path from the drive's root, beginning with "\"
    bool readonly = false;
    int64_t fixed_free = -1;  // bytes, or -1 to ask the host file system
    // The root as mounted: the number of its descriptor, handed to every
    // program of the tree, and the directory's device and inode.
    int root_fd = -1;
    uint64_t root_dev = 0, root_ino = 0;
    // The descriptor itself, once this program holds it (mount_drive, or
    // the check of an inherited one).
    SharedDir dir;
};

struct Machine {
    Drive drives[kDrives];
    int current = 2;          // 0 = A
    std::string dos_path;     // "C:\DOS;C:\UTIL"
    std::optional<int> year, month, day;  // pinned date
};

// This program's machine (read from the environment on first use).
Machine& machine();

// Mounts the host directory `host_dir` as drive `d`: opens it once and
// holds it (a descriptor that the programs it starts inherit), so that what
// the path names later does not matter. `host_dir` is absolute and free of
// symbolic links, as realpath gives it; a link met on the way refuses it, so
// nothing swapped in since the path was resolved is mounted. False, with
// *error saying why, when it is no directory that can be opened.
bool mount_drive(Drive* d, const std::string& host_dir, std::string* error = nullptr);

std::string encode_machine(const Machine& m);
// False (and `out` untouched) when the text is not a valid encoding; then
// `error`, when given, says what is wrong in a few words. This reads the
// text alone: the descriptors it names are taken by attach_roots().
bool decode_machine(const std::string& text, Machine* out, std::string* error = nullptr);

// True when the whole host is the machine's one drive: drive C: alone is
// mounted, on the host's root directory, as on the default table. A host
// path then names a file of the machine; on any other machine it names none.
bool host_root_machine(const Machine& m);
// Takes the root descriptor that each drive of a decoded machine names,
// after checking that it is open, a directory, and the directory mounted
// (same device and inode), and named by no other drive. False, with *error
// saying why, at the first drive that fails.
bool attach_roots(Machine* m, std::string* error = nullptr);

// Environment entries for a child: DOSCON_MACHINE with the current state.
std::string machine_env_entry();

// True for a drive's current directory that the encoding carries: "\" or
// "\NAME\NAME", at most 1024 bytes, no empty, "." or ".." component, no
// control character or "/". Every place that sets a current directory keeps
// to this, so that what a program hands its children always decodes.
bool valid_current_directory(const std::string& cwd);

// Moves the host working directory to the current drive's current directory;
// false when that directory cannot be entered.
bool enter_current_directory();

}  // namespace dos
