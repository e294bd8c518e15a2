// Event data files read with the checker's own reader, as the checker reads
// them, for the commands that take their entries (list, export).
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>

#include "checker/event_reader.h"
#include "checker/line_reader.h"
#include "vnt/cli.h"
#include "vnt/files.h"

namespace vnt {

// The complaint for a file whose identifier line the checker refuses.
inline std::string not_event_file(const std::string& path) {
    return path + ": not an event data file ('vnt check " + path + "' tells more)";
}

// Hands every entry of the file to `sink` (with full() and take() as the
// reader's receivers have them). False, after the complaint on standard
// error, when the file cannot be read or is refused.
template <class Sink>
bool read_event_file(const std::string& path, Sink& sink) {
    std::string why;
    const int fd = open_input(path, why);
    if (fd < 0) {
        complain(path + ": " + why);
        return false;
    }
    FdSource source(fd);
    checker::LineReader in(source);
    const bool identified = checker::identifier_ok(in);
    if (identified) checker::read_blocks_into(in, sink);
    ::close(fd);
    if (source.error() != 0) {
        complain(path + ": " + std::strerror(source.error()));
        return false;
    }
    if (!identified) complain(not_event_file(path));
    return identified;
}

}  // namespace vnt
