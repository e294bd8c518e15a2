// Writing event data files as the checker's reader takes them: lines ended by
// CR LF, event blocks of a name line and their entries, the end marker.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "checker/event_reader.h"

namespace vnt {

// The most characters a name line and a note line hold: their read sizes
// less the line end.
constexpr std::size_t kNameMax = checker::event_file::kNameRead - 2;
constexpr std::size_t kNoteMax = checker::event_file::kNoteRead - 2;

// A line of the file: the text and CR LF.
inline void append_line(std::string& out, std::string_view text) {
    out.append(text);
    out += "\r\n";
}

// One occurrence entry: the note, month, day and year lines.
inline void append_entry(std::string& out, std::string_view note, int month, int day, int year) {
    append_line(out, note);
    for (const int n : {month, day, year}) append_line(out, std::to_string(n));
}

// The line that ends a block of fewer than nine entries.
inline void append_block_end(std::string& out) { append_line(out, "-"); }

// A block of one entry.
inline void append_block(std::string& out, std::string_view name, std::string_view note, int month,
                         int day, int year) {
    append_line(out, name);
    append_entry(out, note, month, day, year);
    append_block_end(out);
}

// The end marker's line, where the reading stops.
inline std::string end_line() {
    std::string line;
    append_line(line, checker::event_file::kEndMarker);
    return line;
}

}  // namespace vnt
