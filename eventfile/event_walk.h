// The event data file read as the block reader reads it, but plainly, one
// line read at a time, with each read's role, line number and byte offset:
// for the tools that report on a file or edit it (vnt). It hands on the same
// entries as read_blocks, in the same order, and stops where it stops; the
// read sizes and the tests on each line are the reader's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "eventfile/byte_source.h"
#include "eventfile/event_reader.h"

namespace eventfile {

// What a line read stands for in the reading order. kPastEnd is a piece of
// what follows the end marker, which the checker never reads: walked only
// for a walker that asks for it, in reads of LineReader::kMaxLine bytes.
enum class LineRole {
    kIdentifierLine,
    kName,
    kEndMarkerLine,
    kNote,
    kTerminator,
    kMonth,
    kDay,
    kYear,
    kPastEnd
};

// The read size of a line in that role.
std::size_t read_size_of(LineRole role);

struct WalkedLine {
    LineRole role;
    long number;          // the line of the file where the read began, from 1
    std::size_t offset;   // the byte offset where it began
    std::string_view bytes;  // as read; valid during the call
    // The read stopped at its read size before a line feed while the data
    // goes on: the rest of the line is taken by the next read.
    bool cut;
};

// Where and how the reading stopped.
enum class WalkStop {
    kWrongIdentifier,  // the identifier test failed; nothing more was read
    kAtEndMarker,      // a name line holding the end marker
    kEndOfData,        // the data ended where a name line was due
    kEndInBlock,       // the data ended where a note line was due (a block without terminator)
    kCutShort,         // the data ended inside an entry, which is not handed on
    kFull,             // the receiver was full before a block
};

struct WalkResult {
    WalkStop stop;
    // The line and byte offset where the stopping read began: the end
    // marker's line, the cut entry's note line, or where the next read
    // would have begun.
    long line;
    std::size_t offset;
};

class EventWalker {
public:
    virtual ~EventWalker() = default;
    // Every line read, in order.
    virtual void line(const WalkedLine&) {}
    // Every entry handed on, with the line of its note; valid during the call.
    virtual void entry(const Occurrence&, long /*note_line*/) {}
    // Asked before each block, as the reader asks its receiver.
    virtual bool full() const { return false; }
    // Asked after the end marker and after each read past it: true to read
    // on (kPastEnd) until the data ends.
    virtual bool reads_past_end() const { return false; }
};

WalkResult walk_event_file(ByteSource& source, EventWalker& walker);

}  // namespace eventfile
