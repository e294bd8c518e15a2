/*
 * Joins events into the text of a data file with the format's own constants; no events give the
 * identifier and the end marker alone.
 */
#include "harness/event_data.h"

#include "eventfile/format.h"

namespace harness {

std::string event_data_file(const std::vector<DataEvent>& events) {
    using namespace eventfile;
    const std::string end(kLineEnd);
    // No line end is added after the identifier here.
    std::string s(kIdentifier);
    for (const DataEvent& e : events)
        s += e.name + end + e.note + end + std::to_string(e.month) + end + std::to_string(e.day) + end +
             std::to_string(e.year) + end + kBlockEnd + end;
    return s + std::string(kEndMarker) + end;
}

}  // namespace harness
