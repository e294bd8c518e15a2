// The bytes of a text as a byte source: all at once, or in pieces of at
// most `piece` bytes, so that lines run across a reader's refills. The text
// must outlive the source.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "eventfile/byte_source.h"

namespace eventfile {

class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view data, std::size_t piece = std::string_view::npos)
        : data_(data), piece_(piece) {}
    std::size_t read(char* buf, std::size_t size) override {
        const std::size_t n = std::min({size, piece_, data_.size() - pos_});
        data_.copy(buf, n, pos_);
        pos_ += n;
        return n;
    }

private:
    std::string_view data_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};

}  // namespace eventfile
