// The event data file: the identifier line, then event blocks of a name line
// and up to nine occurrence entries (note, month, day and year lines), each
// block ended by a line beginning with "-" unless it holds nine entries, and
// an optional end marker line holding "**END**".
#pragma once

#include <cstdint>
#include <string_view>

#include "checker/line_reader.h"

namespace checker {

// One occurrence entry as the file gives it. The texts are views into the
// reader's buffers and are valid only during the call that hands them on;
// like every text of the file they end at a zero byte when they hold one.
struct Occurrence {
    std::string_view name;  // the block's event name, line end stripped
    std::string_view note;  // line end stripped
    int16_t month, day, year;
};

// Receives the occurrence entries in file order.
class OccurrenceSink {
public:
    virtual ~OccurrenceSink() = default;
    virtual bool full() const = 0;  // no further block is started when true
    virtual void take(const Occurrence& entry) = 0;
};

// Reads the first line; true when it is exactly "WATCHDUE data file\r\n".
bool identifier_ok(LineReader& in);

// Reads event blocks until the end of the data, the end marker or a full
// sink. An entry cut short by the end of the data is not handed on.
void read_blocks(LineReader& in, OccurrenceSink& sink);

// Removes every carriage return and line feed at the end of the text.
std::string_view strip_line_end(std::string_view text);

}  // namespace checker
