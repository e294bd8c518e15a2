#include "shell/batch_reader.h"

namespace shell {

StreamLineReader::StreamLineReader(std::string dos_path) : path_(std::move(dos_path)) {
    stream_ = dos::open(path_.c_str(), "rt");
}

StreamLineReader::~StreamLineReader() {
    if (stream_) dos::close(stream_);
}

std::optional<std::string> StreamLineReader::next_line() {
    if (!stream_) return std::nullopt;
    std::string line;
    char buf[512];
    bool got = false;
    // A line longer than the buffer comes in pieces; join them.
    while (dos::read_line(buf, sizeof buf, stream_)) {
        got = true;
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            return line;
        }
    }
    if (!got) return std::nullopt;
    return line;
}

void StreamLineReader::rewind() {
    if (stream_) dos::close(stream_);
    stream_ = dos::open(path_.c_str(), "rt");
}

}  // namespace shell
