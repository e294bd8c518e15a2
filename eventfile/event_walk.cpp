/*
 * Walks an event data file one read at a time and reports each non-empty read to the walker with
 * its role, line number and byte offset. CountingReads wraps the line reader and copies each read,
 * so the walk can look at the bytes first and report them once their role is known. Entries go to
 * the walker after their three number lines, and the returned result says where and why the walk
 * stopped.
 */
#include "eventfile/event_walk.h"

#include <algorithm>
#include <array>

#include "eventfile/line_reader.h"

namespace eventfile {
namespace {

// Line reads that keep count of the lines and bytes taken; each read is
// reported once its role is settled.
class CountingReads {
public:
    CountingReads(ByteSource& source, EventWalker& walker) : in_(source), walker_(walker) {}

    // A line read, kept with room behind it for the byte searches.
    struct Read {
        std::array<char, LineReader::kMaxLine + kSearchSlack> buf{};
        std::size_t size = 0;  // 0 at the end of the data
        long line;
        std::size_t offset;
        bool cut = false;
        std::string_view bytes() const { return {buf.data(), size}; }
    };

    Read take(std::size_t size) {
        Read r;
        r.line = line_;
        r.offset = offset_;
        const std::string_view got = in_.read_line(size);
        // Copied before at_eof() below, which may refill the buffer and so end the view.
        std::copy(got.begin(), got.end(), r.buf.begin());
        r.size = got.size();
        if (r.size == 0) return r;
        const bool feed = got.back() == '\n';
        // A full-size read without a line feed is cut only if data follows. A 50-byte name line
        // gives a cut read of 42 bytes, and the other 8 are read as the note under the same line
        // number.
        r.cut = !feed && r.size == size && !in_.at_eof();
        offset_ += r.size;
        if (feed) ++line_;
        return r;
    }

    const Read& report(LineRole role, const Read& r) {
        walker_.line({role, r.line, r.offset, r.bytes(), r.cut});
        return r;
    }

    bool at_end() { return in_.at_eof(); }
    long line() const { return line_; }
    std::size_t offset() const { return offset_; }

private:
    LineReader in_;
    EventWalker& walker_;
    long line_ = 1;
    std::size_t offset_ = 0;
};

}  // namespace

std::size_t read_size_of(LineRole role) {
    using namespace detail;
    switch (role) {
    case LineRole::kIdentifierLine: return kIdentifierRead;
    case LineRole::kName:
    case LineRole::kEndMarkerLine: return kNameRead;
    case LineRole::kNote:
    case LineRole::kTerminator: return kNoteRead;
    case LineRole::kMonth:
    case LineRole::kDay:
    case LineRole::kYear: return kNumberRead;
    case LineRole::kPastEnd: return LineReader::kMaxLine;
    }
    return 0;
}

WalkResult walk_event_file(ByteSource& source, EventWalker& walker) {
    using namespace detail;
    CountingReads in(source, walker);

    const auto id = in.take(kIdentifierRead);
    if (id.size != 0) in.report(LineRole::kIdentifierLine, id);
    // Empty data also ends here, with no line reported.
    if (id.bytes() != kIdentifier) return {WalkStop::kWrongIdentifier, 1, 0};

    for (;;) {
        // Tested before full(), so a full walker at the end of the data gives kEndOfData.
        if (in.at_end()) return {WalkStop::kEndOfData, in.line(), in.offset()};
        if (walker.full()) return {WalkStop::kFull, in.line(), in.offset()};
        const auto name = in.take(kNameRead);
        if (holds_end_marker(name.bytes())) {
            in.report(LineRole::kEndMarkerLine, name);
            while (walker.reads_past_end()) {
                const auto rest = in.take(LineReader::kMaxLine);
                if (rest.size == 0) break;
                in.report(LineRole::kPastEnd, rest);
            }
            return {WalkStop::kAtEndMarker, name.line, name.offset};
        }
        in.report(LineRole::kName, name);

        for (int i = 0; i < kEntriesPerBlock; ++i) {
            // Past this test the note holds at least one byte, so buf[0] below is a byte of the
            // file. After nine entries the loop ends without reading a terminator, and the next
            // line is taken as a name.
            if (in.at_end()) return {WalkStop::kEndInBlock, in.line(), in.offset()};
            const auto note = in.take(kNoteRead);
            if (note.buf[0] == kBlockEnd) {
                in.report(LineRole::kTerminator, note);
                break;
            }
            in.report(LineRole::kNote, note);
            int16_t values[3];
            const LineRole roles[3] = {LineRole::kMonth, LineRole::kDay, LineRole::kYear};
            for (std::size_t k = 0; k < 3; ++k) {
                const auto number = in.take(kNumberRead);
                // Lines of the entry read so far are already reported; the result points back to
                // its note line.
                if (number.size == 0) return {WalkStop::kCutShort, note.line, note.offset};
                values[k] = number_value(in.report(roles[k], number).bytes());
            }
            // The views point into the copies in name and note, which the number reads leave
            // untouched.
            walker.entry({name.bytes(), note.bytes(), values[0], values[1], values[2]}, note.line);
        }
    }
}

}  // namespace eventfile
