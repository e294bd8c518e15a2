// Event data files opened as host files and read by eventfile's readers, as
// the checker reads them, for the commands that take their entries (list,
// export), and the complaints for a file that cannot be read or that the
// identifier test refuses, which add gives too.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>

#include "eventfile/event_reader.h"
#include "eventfile/line_reader.h"
#include "vnt/cli.h"
#include "vnt/files.h"

namespace vnt {

// Where to learn more of what the checker makes of a file.
inline std::string check_hint(const std::string& path) {
    return "('vnt check " + path + "' tells more)";
}

// The complaint for a file whose identifier line the checker refuses.
inline std::string not_event_file(const std::string& path) {
    return "not an event data file " + check_hint(path);
}

// Reads the event data file at `path` with `read`, which takes its bytes as
// an eventfile::ByteSource and returns false to refuse the file as no event
// data file (its identifier line failed). False, after the complaint on
// standard error, when the file cannot be read or is refused.
template <class Read>
bool with_event_file(const std::string& path, Read&& read) {
    std::string why;
    const int fd = open_input(path, why);
    if (fd < 0) {
        complain(path + ": " + why);
        return false;
    }
    FdSource source(fd);
    const bool identified = read(static_cast<eventfile::ByteSource&>(source));
    ::close(fd);
    if (source.error() != 0) {
        complain(path + ": " + std::strerror(source.error()));
        return false;
    }
    if (!identified) complain(path + ": " + not_event_file(path));
    return identified;
}

// Hands every entry of the file to `sink` (with full() and take() as the
// reader's receivers have them), as with_event_file does.
template <class Sink>
bool read_event_file(const std::string& path, Sink& sink) {
    return with_event_file(path, [&sink](eventfile::ByteSource& source) {
        eventfile::LineReader in(source);
        const bool identified = eventfile::identifier_ok(in);
        if (identified) eventfile::read_blocks_into(in, sink);
        return identified;
    });
}

}  // namespace vnt
