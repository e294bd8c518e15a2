// The command line: data file names and the look-ahead window option "/N".
#pragma once

#include <array>
#include <cstdint>

#include "eventfile/format.h"

namespace checker {

struct ScanList {
    static constexpr int kSlots = eventfile::kMaxFiles;
    static constexpr int kNameMax = 59;        // characters of a DOS name
    static constexpr int kHostPathMax = 4095;  // characters of a host path
    struct Slot {
        std::array<char, kHostPathMax + 1> name{};  // as typed
        bool host = false;  // a host path (host_file.h), opened when it was read
        int fd = -1;        // host: the file, or -1 when it could not be opened ...
        int error = 0;      // ... and why (HostFile::error)
    };
    std::array<Slot, kSlots> slots{};
    int count = 0;
};

struct Settings {
    ScanList scan;
    int16_t window = eventfile::kWindowFilesOnly;  // days
};

// Takes the arguments in order: each option sets the window (0 to 365, any
// other value giving 30), each name that the directory search finds joins
// the scan list, each that it does not is reported on the console with a
// pause of a second; five names end the reading. An argument that begins
// with "/" and holds a further "/" is a host path, not an option
// (host_file.h). Without any argument the window is 30. An empty list then
// takes the first default name found.
Settings read_command_line(int argc, const char* const* argv);

}  // namespace checker
