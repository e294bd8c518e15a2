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
//   drive=C,/host/dir,%5CMOXIL,rw,-
//       letter, host root (absolute), current directory (a DOS path from the
//       drive's root, beginning with "\"), rw or ro, fixed free bytes or "-"
//
// Without drive fields the default table holds (C: the host root); unknown
// fields are ignored, so older and newer programs can share a tree. cur must
// name a mounted drive (without it: C:, else the first mounted drive); the
// date lies within 1980 to 2107; a current directory keeps the host's
// spelling of each name and holds no "." or ".." component.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dos {

constexpr int kDrives = 26;

struct Drive {
    bool mounted = false;
    std::string root;       // absolute host directory, no trailing "/" (except "/")
    std::string cwd = "\\"; // DOS path from the drive's root, beginning with "\"
    bool readonly = false;
    int64_t fixed_free = -1;  // bytes, or -1 to ask the host file system
};

struct Machine {
    Drive drives[kDrives];
    int current = 2;          // 0 = A
    std::string dos_path;     // "C:\DOS;C:\UTIL"
    std::optional<int> year, month, day;  // pinned date
};

// This program's machine (read from the environment on first use).
Machine& machine();

std::string encode_machine(const Machine& m);
// False (and `out` untouched) when the text is not a valid encoding.
bool decode_machine(const std::string& text, Machine* out);

// Environment entries for a child: DOSCON_MACHINE with the current state.
std::string machine_env_entry();

// A DOS path resolved to its drive and host path.
struct Resolved {
    int drive = -1;
    std::string host;      // host path of the whole name
    std::string dos;       // canonical DOS path, "C:\MOXIL\FILE.TXT"
    bool exists = false;   // the last component exists on the host
    bool readonly = false; // the drive is read-only
};
// Resolves component by component, case-insensitively (exact match first);
// a missing last component keeps its name as written. Fails (nullopt) for an
// unmounted drive, a missing or invisible intermediate directory, a name too
// long or holding characters DOS cannot have, or a symbolic link out of the
// drive's root.
std::optional<Resolved> resolve(const std::string& dos_path);

// True when a host directory entry name is invisible to DOS programs.
bool invisible_host_name(const std::string& name);

}  // namespace dos
