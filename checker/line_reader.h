// Line reads over a byte source, through a buffer of the reader's own, as the
// event data file reader needs them: a read takes bytes up to and including
// the first line feed, but never more than its read size.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "checker/byte_search.h"
#include "checker/byte_source.h"

namespace checker {

class LineReader {
public:
    // The longest read size a caller may ask for.
    static constexpr std::size_t kMaxLine = 64;
    static constexpr std::size_t kBufferSize = 64 * 1024;

    explicit LineReader(ByteSource& source) : source_(source) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Sets `line` to the bytes of the next line, at most `read_size` of them
    // (line feed included when one was met), valid until the next read. The
    // bytes behind the view may be read up to kSearchSlack past its end.
    // False, and `line` untouched, when the data had ended before any byte
    // was taken.
    bool read_line(std::size_t read_size, std::string_view& line) {
        // Common case, inline: the whole line lies in the buffer.
        const std::size_t avail = end_ - pos_;
        const std::size_t limit = std::min(read_size, kMaxLine);
        if (avail >= limit) {
            const char* start = buf_.data() + pos_;
            const std::size_t lf = find_byte(start, limit, '\n');
            const std::size_t len = lf < limit ? lf + 1 : limit;
            pos_ += len;
            line = std::string_view(start, len);
            return true;
        }
        return read_line_slow(limit, line);
    }

    // True once a read has met the end of the data: right after a last line
    // without a line feed, or at the read that found nothing.
    bool at_eof() const { return eof_; }

private:
    bool read_line_slow(std::size_t limit, std::string_view& line);
    bool refill();

    ByteSource& source_;
    std::array<char, kBufferSize + kSearchSlack> buf_{};
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
    std::array<char, kMaxLine + kSearchSlack> line_{};  // a line that runs across a refill
};

}  // namespace checker
