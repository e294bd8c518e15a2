// Line reads over a byte source, through a buffer of the reader's own, as the
// event data file reader needs them: a read takes bytes up to and including
// the first line feed, but never more than its read size.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "checker/byte_search.h"
#include "checker/byte_source.h"

namespace checker {

class LineReader {
public:
    // The longest read size a caller may ask for.
    static constexpr std::size_t kMaxLine = 64;
    static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

    explicit LineReader(ByteSource& source) : source_(source) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The bytes of the next line, at most `read_size` of them (line feed
    // included when one was met), valid until the next read; the bytes
    // behind the view may be read up to kSearchSlack past its end. Empty
    // when the data had ended before any byte was taken (a line read always
    // takes at least one byte).
    std::string_view read_line(std::size_t read_size) {
        // Common case, inline: the whole line lies in the buffer.
        const std::size_t limit = std::min(read_size, kMaxLine);
        if (end_ - pos_ >= limit) {
            const char* start = buf_.data() + pos_;
            const std::size_t lf = find_byte(start, limit, '\n');
            const std::size_t len = lf < limit ? lf + 1 : limit;
            pos_ += len;
            return {start, len};
        }
        return read_line_slow(limit);
    }

    // The next `n` bytes (n <= kBufferSize) when they all lie in the buffer,
    // else null; they stay valid until the next read. Lets a caller take a
    // line of a known form without the copy or the separate search a read
    // makes; skip() then consumes what it took.
    const char* peek(std::size_t n) const { return end_ - pos_ >= n ? buf_.data() + pos_ : nullptr; }
    void skip(std::size_t n) { pos_ += n; }

    // True once a read has met the end of the data: right after a last line
    // without a line feed, or at the read that found nothing.
    bool at_eof() const { return eof_; }

private:
    std::string_view read_line_slow(std::size_t limit);
    bool refill();

    ByteSource& source_;
    std::array<char, kBufferSize + kSearchSlack> buf_{};
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
    std::array<char, kMaxLine + kSearchSlack> line_{};  // a line that runs across a refill
};

}  // namespace checker
