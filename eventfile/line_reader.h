// Line reads over a byte source, through a buffer of the reader's own, as the
// event data file reader needs them: a read takes bytes up to and including
// the first line feed, but never more than its read size.
//
// The buffer is refilled by moving the unread bytes to its front and reading
// behind them, so a caller can ask for a stretch of the data to lie in the
// buffer as a whole (keep_ahead) and then take lines from it as views,
// without copying, however the source delivers its bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "eventfile/byte_search.h"
#include "eventfile/byte_source.h"

namespace eventfile {

// Line reads within what the buffer holds, on state of the caller's own:
// kept in local variables, it stays in registers, where a read through the
// reader would store and load it again for every line. Taken from
// LineReader::cursor() after a keep_ahead() and handed back with
// LineReader::advance_to().
//
// The line feeds are found 64 bytes at a time and kept as a bit mask, so a
// read of a short line costs a few instructions on the mask, not a search.
class LineCursor {
public:
    // The longest read size a cursor takes.
    static constexpr std::size_t kMaxLine = 64;

    // As LineReader::read_line (read_size <= kMaxLine), but never past the
    // bytes buffered.
    std::string_view read_line(std::size_t read_size) {
        return take_line(std::min(read_size, end_ - pos_));
    }

    // The same when the caller knows that `read_size` bytes are buffered.
    std::string_view read_line_within(std::size_t read_size) { return take_line(read_size); }

    // Lines taken together: where the first starts and where each ends.
    // Left unset until read_lines() fills it, so that making one costs
    // nothing.
    template <std::size_t N>
    struct Lines {
        const char* start;
        std::array<std::size_t, N> ends;  // past each line, from start

        std::string_view operator[](std::size_t k) const {
            const std::size_t from = k == 0 ? 0 : ends[k - 1];
            return {start + from, ends[k] - from};
        }
    };

    // The next N lines when each ends in a line feed within its read size
    // (each <= kMaxLine) and all of them end within the 64 bytes from where
    // the first begins, as short lines do; else false, and nothing is
    // taken. Their ends come from one look at those 64 bytes: the event
    // reader's usual lines are taken this way.
    template <std::size_t N>
    bool read_lines(const std::array<std::size_t, N>& read_sizes, Lines<N>& lines) {
        uint64_t feeds = match_bits64(data_ + pos_, '\n');
        std::size_t from = 0;  // where the line starts, from pos_
        // Unrolled: a loop would cost a mispredicted exit for every call.
#pragma GCC unroll 8
        for (std::size_t k = 0; k < N; ++k) {
            if (feeds == 0) return false;
            const std::size_t past = lowest_bit(feeds) + 1;
            feeds &= feeds - 1;
            if (past - from > read_sizes[k]) return false;
            lines.ends[k] = from = past;
        }
        if (pos_ + from > end_) return false;  // a line feed past the data is not one
        lines.start = data_ + pos_;
        scanned_ = pos_ + 64;
        pos_ += from;
        feeds_ = feeds;
        return true;
    }

    std::size_t available() const { return end_ - pos_; }
    // True when every buffered byte has been taken.
    bool at_end() const { return pos_ == end_; }

private:
    friend class LineReader;

    // A line of at most `limit` bytes, all of them buffered.
    std::string_view take_line(std::size_t limit) {
        const char* start = data_ + pos_;
        // The mask holds the line feeds in [pos_, scanned_): when it has none
        // and the read reaches further, the next 64 bytes cover the read.
        if (feeds_ == 0 && scanned_ < pos_ + limit) {
            feeds_ = match_bits64(data_ + scanned_, '\n');
            scanned_ += 64;
        }
        std::size_t len = limit;
        if (feeds_ != 0) {
            const std::size_t lf = scanned_ - 64 + lowest_bit(feeds_);
            if (lf - pos_ < limit) {  // else the read ends first and the line feed stays ahead
                len = lf - pos_ + 1;
                feeds_ &= feeds_ - 1;
            }
        }
        pos_ += len;
        return {start, len};
    }

    LineCursor(const char* data, std::size_t pos, std::size_t end, std::size_t scanned,
               uint64_t feeds)
        : data_(data), pos_(pos), end_(end), scanned_(scanned), feeds_(feeds) {}

    const char* data_;
    std::size_t pos_, end_;
    std::size_t scanned_;  // the line feeds before this are known
    uint64_t feeds_;       // bit i: the byte at scanned_ - 64 + i is a line feed not yet taken
};

class LineReader {
public:
    // The most a caller may ask keep_ahead() for, and the longest read.
    static constexpr std::size_t kMaxSpan = 4096;
    static constexpr std::size_t kMaxLine = LineCursor::kMaxLine;
    static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
    static_assert(kMaxSpan <= kBufferSize);

    explicit LineReader(ByteSource& source) : source_(source) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Makes the next `span` bytes (span <= kMaxSpan) lie in the buffer, or
    // all that is left of the data when it ends sooner. Moving the unread
    // bytes ends the views earlier reads gave; reads within the span do not.
    void keep_ahead(std::size_t span) {
        if (end_ - pos_ < span && !eof_) refill(span);
    }

    // The bytes of the next line, at most `read_size` (<= kMaxLine) of them,
    // line feed included when one was met. Empty when no byte was left (a
    // line read always takes at least one byte). The view stays valid until
    // a keep_ahead() or read reaches beyond what the buffer holds; the bytes
    // behind it may be read up to kSearchSlack past its end.
    std::string_view read_line(std::size_t read_size) {
        keep_ahead(read_size);
        LineCursor c = cursor();
        const std::string_view line = c.read_line(read_size);
        advance_to(c);
        return line;
    }

    // The reads of a stretch made available by keep_ahead(), on a cursor;
    // the reader takes up where the cursor left off once handed it back.
    LineCursor cursor() const { return {buf_.data(), pos_, end_, scanned_, feeds_}; }
    void advance_to(const LineCursor& c) {
        pos_ = c.pos_;
        scanned_ = c.scanned_;
        feeds_ = c.feeds_;
    }

    // True when every byte of the data has been taken: the next read gives
    // nothing.
    bool at_eof() {
        keep_ahead(1);
        return pos_ == end_;
    }

private:
    void refill(std::size_t span);

    ByteSource& source_;
    // Room for a whole read behind what a keep_ahead() keeps, so that every
    // read asks for kBufferSize bytes: a file is then read in whole blocks.
    std::array<char, kMaxSpan + kBufferSize + kSearchSlack> buf_{};
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false;  // the source has given its last byte
    std::size_t scanned_ = 0;  // what a cursor knows of the line feeds, as LineCursor
    uint64_t feeds_ = 0;
};

}  // namespace eventfile
