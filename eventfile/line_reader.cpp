#include "eventfile/line_reader.h"

#include <algorithm>
#include <cstring>

namespace eventfile {

// Moves the unread bytes to the front and reads behind them until `span`
// bytes are there or the source has nothing more.
void LineReader::refill(std::size_t span) {
    const std::size_t kept = end_ - pos_;
    std::memmove(buf_.data(), buf_.data() + pos_, kept);
    pos_ = 0;
    end_ = kept;
    scanned_ = 0;  // the bytes moved: nothing is known of their line feeds
    feeds_ = 0;
    while (end_ < span) {
        const std::size_t room = kMaxSpan + kBufferSize - end_;
        const std::size_t got = source_.read(buf_.data() + end_, std::min(room, kBufferSize));
        if (got == 0) {
            eof_ = true;
            return;
        }
        end_ += got;
    }
}

}  // namespace eventfile
