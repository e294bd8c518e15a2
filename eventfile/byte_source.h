// Where the event data file reader takes its bytes from.
#pragma once

#include <cstddef>

namespace eventfile {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buf`; 0 at the end of the data.
    virtual std::size_t read(char* buf, std::size_t size) = 0;
};

}  // namespace eventfile
