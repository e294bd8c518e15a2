// Writing a whole buffer to a descriptor.
#pragma once

#include <cstddef>

namespace hostfs {

// Writes every byte, again after an interrupted write and, on a descriptor
// that would block, once it can take more. False when a write fails (errno
// tells why), or takes nothing (errno EIO).
bool write_all(int fd, const char* data, std::size_t size);

}  // namespace hostfs
