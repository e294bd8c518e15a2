#include "checker/line_reader.h"

#include <cstring>

namespace checker {

bool LineReader::refill() {
    if (eof_) return false;
    pos_ = 0;
    end_ = source_.read(buf_.data(), kBufferSize);
    if (end_ == 0) eof_ = true;
    return end_ != 0;
}

// The line may run past the end of the buffer: gather it in the line buffer.
std::string_view LineReader::read_line_slow(std::size_t limit) {
    if (pos_ == end_ && !refill()) return {};
    std::size_t len = 0;
    while (len < limit) {
        if (pos_ == end_ && !refill()) break;
        const std::size_t take = std::min(end_ - pos_, limit - len);
        const char* from = buf_.data() + pos_;
        const std::size_t lf = find_byte(from, take, '\n');
        const std::size_t n = lf < take ? lf + 1 : take;
        std::memcpy(line_.data() + len, from, n);
        len += n;
        pos_ += n;
        if (lf < take) break;
    }
    return {line_.data(), len};
}

}  // namespace checker
