/*
 * Loops over write(), moving past each partial count until the buffer is used up.
 */
#include "hostfs/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace hostfs {

bool write_all(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            if (errno == EAGAIN) {
                // The poll result is ignored: ready, timed out after 100 ms or interrupted, the
                // next write() decides.
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, 100);
            }
            continue;
        }
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace hostfs
