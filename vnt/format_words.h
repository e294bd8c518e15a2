// The event data file's marks as vnt's texts name them, in double quotes,
// taken from eventfile/format.h: the identifier line (without its line
// end), the end marker and the "-" that ends a block.
#pragma once

#include <string>
#include <string_view>

#include "eventfile/event_reader.h"
#include "eventfile/format.h"

namespace vnt {

inline std::string in_quotes(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text);
    quoted += '"';
    return quoted;
}

inline std::string quoted_identifier() {
    return in_quotes(eventfile::strip_line_end(eventfile::kIdentifier));
}
inline std::string quoted_end_marker() { return in_quotes(eventfile::kEndMarker); }
inline std::string quoted_block_end() { return in_quotes(std::string(1, eventfile::kBlockEnd)); }

}  // namespace vnt
