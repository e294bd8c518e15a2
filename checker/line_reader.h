// Line reads over a byte source, through a buffer of the reader's own, as the
// event data file reader needs them: a read takes bytes up to and including
// the first line feed, but never more than its read size.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "checker/byte_source.h"

namespace checker {

class LineReader {
public:
    // The longest read size a caller may ask for.
    static constexpr std::size_t kMaxLine = 64;

    explicit LineReader(ByteSource& source) : source_(source) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The bytes of the next line, at most `read_size` of them (line feed
    // included when one was met), or nothing when the data had ended before
    // any byte was taken. The view stays valid until the next read.
    std::optional<std::string_view> read_line(std::size_t read_size);

    // True once a read has met the end of the data: right after a last line
    // without a line feed, or at the read that found nothing.
    bool at_eof() const { return eof_; }

private:
    bool refill();

    ByteSource& source_;
    std::array<char, 64 * 1024> buf_;
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
    std::array<char, kMaxLine> line_;  // a line that runs across a refill
};

}  // namespace checker
