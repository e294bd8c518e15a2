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
//
// The machine fails closed: the default table holds only when the variable
// is absent. A value that does not decode ends the program when it starts,
// before it touches any file, with one line on standard error and status 2.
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
// False (and `out` untouched) when the text is not a valid encoding; then
// `error`, when given, says what is wrong in a few words.
bool decode_machine(const std::string& text, Machine* out, std::string* error = nullptr);

// True when the whole host is the machine's one drive: drive C: alone is
// mounted, on the host's root directory, as on the default table. A host
// path then names a file of the machine; on any other machine it names none.
bool host_root_machine(const Machine& m);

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
