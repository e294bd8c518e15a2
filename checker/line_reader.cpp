#include "checker/line_reader.h"

#include <algorithm>
#include <cstring>

namespace checker {

bool LineReader::refill() {
    if (eof_) return false;
    pos_ = 0;
    end_ = source_.read(buf_.data(), buf_.size());
    if (end_ == 0) eof_ = true;
    return end_ != 0;
}

std::optional<std::string_view> LineReader::read_line(std::size_t read_size) {
    read_size = std::min(read_size, kMaxLine);
    if (pos_ == end_ && !refill()) return std::nullopt;

    // Common case: the whole line lies in the buffer; no copy.
    const std::size_t avail = end_ - pos_;
    const char* start = buf_.data() + pos_;
    if (const void* lf = std::memchr(start, '\n', std::min(avail, read_size))) {
        const auto len = static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
        pos_ += len;
        return std::string_view(start, len);
    }
    if (avail >= read_size) {
        pos_ += read_size;
        return std::string_view(start, read_size);
    }

    // The line runs past the buffer: gather it in the line buffer.
    std::size_t len = 0;
    while (len < read_size) {
        if (pos_ == end_ && !refill()) break;
        const std::size_t take = std::min(end_ - pos_, read_size - len);
        const char* from = buf_.data() + pos_;
        const void* lf = std::memchr(from, '\n', take);
        const std::size_t n =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1 : take;
        std::memcpy(line_.data() + len, from, n);
        len += n;
        pos_ += n;
        if (lf) break;
    }
    return std::string_view(line_.data(), len);
}

}  // namespace checker
