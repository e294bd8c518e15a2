// Helpers that the DOS service files share; not part of the interface.
#pragma once

#include <string>

#include "console/dos/machine.h"
#include "console/dos/place.h"

namespace dos::detail {

// Longest DOS path text the layer accepts, and the longest host name.
constexpr size_t kMaxDosPath = 1024;
constexpr size_t kMaxHostName = 255;

// The drive with number `drive` (0 = A) when it is mounted, else nullptr.
Drive* mounted_drive(int drive);

// The descriptor of a mounted drive's root, held since it was mounted;
// nullptr when the drive is not mounted.
SharedDir root_dir(int drive);

// A drive's current directory (a DOS path from its root) for a host path that
// lies inside the drive; keeps the host's spelling of every component.
std::string cwd_for_host(const Drive& drive, const std::string& host);

// True when an upper-cased host name is a DOS 8.3 name: 1 to 8 characters,
// optionally a dot and 1 to 3 more.
bool is_8_3(const std::string& name);

// ASCII upper case (a-z only), as DOS upper-cases names.
std::string upper(std::string text);

// Parses "0x22" (hex) or "34" (decimal) from a user.DOSATTRIB value; 0 when
// the text is neither.
unsigned parse_dos_attrib(const std::string& value);

// The hidden and system bits that the user.DOSATTRIB attribute of a place's
// entry gives (0 without one, or where the file system keeps none).
unsigned dos_attrib_bits(const Place& place);

// Flushes and closes every open stream (unfinished replacement files are
// discarded, so no half-written file takes the place of a whole one).
void close_all_streams();

}  // namespace dos::detail
