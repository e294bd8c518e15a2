#include "shell/batch_reader.h"

#include <algorithm>
#include <cstring>

#include "shell/text.h"

namespace shell {

StreamLineReader::StreamLineReader(std::string dos_path) : path_(std::move(dos_path)) {
    stream_ = dos::open(path_.c_str(), "rt");
}

StreamLineReader::~StreamLineReader() {
    if (stream_) dos::close(stream_);
}

std::optional<std::string> StreamLineReader::next_line() {
    if (!stream_) return std::nullopt;
    // The line's first kMaxCommandLine characters and, when it is longer, one
    // more that says so; the buffer is cleared first, so a line feed found in
    // it is one that was read (a NUL byte in the line ends its text).
    char piece[kMaxCommandLine + 2];
    std::memset(piece, 0, sizeof piece);
    if (!dos::read_line(piece, sizeof piece, stream_)) return std::nullopt;
    const size_t text = std::strcspn(piece, "\n");
    std::string line(piece, std::min(text, kMaxCommandLine));
    // The rest of a longer line is read and dropped, piece by piece.
    bool ended = std::memchr(piece, '\n', sizeof piece) != nullptr;
    while (!ended) {
        std::memset(piece, 0, sizeof piece);
        if (!dos::read_line(piece, sizeof piece, stream_)) break;
        ended = std::memchr(piece, '\n', sizeof piece) != nullptr;
    }
    return line;
}

void StreamLineReader::rewind() {
    if (stream_) dos::close(stream_);
    stream_ = dos::open(path_.c_str(), "rt");
}

}  // namespace shell
