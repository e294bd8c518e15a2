// Helpers that the DOS service files share; not part of the interface.
#pragma once

#include <optional>
#include <string>

#include "console/dos/machine.h"

namespace dos::detail {

// Longest DOS path text the layer accepts, and the longest host name.
constexpr size_t kMaxDosPath = 1024;
constexpr size_t kMaxHostName = 255;

// The drive with number `drive` (0 = A) when it is mounted, else nullptr.
Drive* mounted_drive(int drive);

// The host path of entry `name` in host directory `dir`.
std::string host_child(const std::string& dir, const std::string& name);

// Moves the host working directory to the current drive's current directory.
bool sync_host_cwd();

// A drive's current directory (a DOS path from its root) for a host path that
// lies inside the drive; keeps the host's spelling of every component.
std::string cwd_for_host(const Drive& drive, const std::string& host);

// Looks `name` up in host directory `dir`: the exact name first, then a
// case-insensitive match among the visible entries (the first in byte order
// when several differ only in case). Nothing for a missing or invisible name.
std::optional<std::string> find_host_entry(const std::string& dir, const std::string& name);

// True when the host path leads, after every symbolic link, into the drive's
// root (or is the root). False for a link that points outside or nowhere.
bool inside_root(const Drive& drive, const std::string& host);

// True when an upper-cased host name is a DOS 8.3 name: 1 to 8 characters,
// optionally a dot and 1 to 3 more.
bool is_8_3(const std::string& name);

// ASCII upper case (a-z only), as DOS upper-cases names.
std::string upper(std::string text);

// Parses "0x22" (hex) or "34" (decimal) from a user.DOSATTRIB value; 0 when
// the text is neither.
unsigned parse_dos_attrib(const std::string& value);

// Flushes and closes every open stream (unfinished replacement files are
// discarded, so no half-written file takes the place of a whole one).
void close_all_streams();

}  // namespace dos::detail
