/*
 * Recognises host paths and opens them once, returning a descriptor that the caller then holds, or
 * the reason there is none.
 */
#include "checker/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/dos/machine.h"

namespace checker {

bool is_host_path(const char* arg) { return arg[0] == '/' && std::strchr(arg + 1, '/') != nullptr; }

HostFile open_host_file(const char* path, int max_len) {
    HostFile f;
    if (!dos::host_root_machine(dos::machine()) || std::strlen(path) > static_cast<std::size_t>(max_len))
        return f;
    // Without waiting for a writer, should it be a pipe; a terminal never
    // becomes our controlling one.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // These errors mean no such file; another, such as EACCES, counts as found and keeps its
        // error.
        f.found = errno != ENOENT && errno != ENOTDIR && errno != ELOOP && errno != ENAMETOOLONG &&
                  errno != EISDIR;
        f.error = errno;
        return f;
    }
    struct stat st {};
    // Opening a directory read-only succeeds, so it is turned away here.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return f;
    }
    f.found = true;
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        ::close(fd);
        f.error = HostFile::kNotPlain;
        return f;
    }
    // Non-blocking mode served only the open; later reads should wait for a pipe's data.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    f.fd = fd;
    return f;
}

}  // namespace checker
