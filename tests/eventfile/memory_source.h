// Byte sources over a string for the reader tests: all at once, or in small
// pieces so that lines run across the reader's refills.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "eventfile/byte_source.h"

class MemorySource : public eventfile::ByteSource {
public:
    explicit MemorySource(std::string data, std::size_t piece = std::string::npos)
        : data_(std::move(data)), piece_(piece) {}
    std::size_t read(char* buf, std::size_t size) override {
        const std::size_t n = std::min({size, piece_, data_.size() - pos_});
        std::memcpy(buf, data_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string data_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};
