// A plain reading of an event data file, one line at a time and one byte at
// a time, straight from the format's description: the reference that the
// readers' fast paths are checked against by the tests and the fuzz targets.
// No program reads with it. Entries come out as "name|note|month|day|year".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "eventfile/format.h"
#include "eventfile/number.h"

namespace eventfile::reference {

inline std::string stripped(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

inline std::string entry_text(const std::string& name, const std::string& note, int16_t month,
                              int16_t day, int16_t year) {
    return name + "|" + note + "|" + std::to_string(month) + "|" + std::to_string(day) + "|" +
           std::to_string(year);
}

// The entries of `data` (identifier line included), at most `capacity` of
// them: no block is started once that many are out, and a block's further
// entries are dropped. Nothing when the identifier line is wrong.
inline std::vector<std::string> entries(std::string_view data, std::size_t capacity = 1000000) {
    std::size_t pos = 0;
    // A line read: through the first line feed, at most `size` bytes; empty
    // when nothing is left.
    const auto read = [&](std::size_t size) {
        std::string line;
        while (pos < data.size() && line.size() < size) {
            line += data[pos++];
            if (line.back() == '\n') break;
        }
        return line;
    };
    // Up to a zero byte, as the texts end there.
    const auto text = [](const std::string& s) { return std::string(s.c_str()); };
    const auto has_marker = [&](const std::string& line) {
        return text(line).find(kEndMarker) != std::string::npos;
    };

    std::vector<std::string> out;
    if (read(kIdentifierRead) != kIdentifier) return out;
    while (pos < data.size() && out.size() < capacity) {
        const std::string name = read(kNameRead);
        if (name.empty() || has_marker(name)) break;
        for (int i = 0; i < kEntriesPerBlock; ++i) {
            const std::string note = read(kNoteRead);
            if (note.empty() || note[0] == kBlockEnd) break;
            const std::string month = read(kNumberRead), day = read(kNumberRead), year = read(kNumberRead);
            if (year.empty()) return out;  // cut short by the end of the file
            if (out.size() < capacity)
                out.push_back(entry_text(stripped(name), stripped(note), decimal16(month),
                                         decimal16(day), decimal16(year)));
        }
    }
    return out;
}

}  // namespace eventfile::reference
