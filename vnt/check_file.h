// vnt check's reading of one event data file: what the checker would refuse,
// misread or never show, as findings at their lines. The file is read once,
// as the checker reads it, and each finding is handed on, in line order, as
// soon as nothing read later can come before it: a file of any size takes a
// buffer's worth of memory.
//
// A finding about an entry as a whole (its date, whether the checker lists
// it) names the entry's first line, its note; one about the text of a line
// names that line.
#pragma once

#include <functional>
#include <string>

#include "eventfile/byte_source.h"
#include "eventfile/calendar.h"

namespace vnt {

struct Finding {
    long line;
    std::string message;
};

using FindingOut = std::function<void(const Finding&)>;

// Checks the bytes of the file named `path` (which the messages that suggest
// a command name). `due_count` counts the entries due within a year from the
// calendar's today over every file checked so far, as the checker keeps 200
// over all its files.
void check_data(eventfile::ByteSource& source, const std::string& path,
                const eventfile::Calendar& cal, long& due_count, const FindingOut& out);

}  // namespace vnt
