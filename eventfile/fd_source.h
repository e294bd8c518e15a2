// The bytes of an open file descriptor, for the event data file reader.
#pragma once

#include "eventfile/byte_source.h"

namespace eventfile {

// Reads a file descriptor in the reader's block size; a read error ends
// the data and is kept.
class FdSource : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::size_t read(char* buf, std::size_t size) override;
    int error() const { return error_; }  // errno of a failed read, or 0

private:
    int fd_;
    int error_ = 0;
};

}  // namespace eventfile
