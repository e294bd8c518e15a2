#include "checker/line_reader.h"

namespace checker {

bool LineReader::refill() {
    if (eof_) return false;
    pos_ = 0;
    end_ = source_.read(buf_.data(), kBufferSize);
    if (end_ == 0) eof_ = true;
    return end_ != 0;
}

// The line may run past the buffer: gather it in the line buffer.
bool LineReader::read_line_slow(std::size_t limit, std::string_view& line) {
    if (pos_ == end_ && !refill()) return false;
    std::size_t len = 0;
    while (len < limit) {
        if (pos_ == end_ && !refill()) break;
        const std::size_t take = std::min(end_ - pos_, limit - len);
        const char* from = buf_.data() + pos_;
        const void* lf = std::memchr(from, '\n', take);
        const std::size_t n =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1 : take;
        std::memcpy(line_.data() + len, from, n);
        len += n;
        pos_ += n;
        if (lf) break;
    }
    line = std::string_view(line_.data(), len);
    return true;
}

}  // namespace checker
