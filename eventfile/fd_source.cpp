/*
 * Reads again when a signal interrupts the call; any other failure is kept in error_ and returned
 * as 0 bytes.
 */
#include "eventfile/fd_source.h"

#include <unistd.h>

#include <cerrno>

namespace eventfile {

std::size_t FdSource::read(char* buf, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buf, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) {
            error_ = errno;
            return 0;
        }
    }
}

}  // namespace eventfile
