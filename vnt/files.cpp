#include "vnt/files.h"

#include "vnt/cli.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vnt {
namespace {

std::string errno_text(int e) { return std::strerror(e); }

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file a path names, its symbolic links followed; the path itself when
// it names nothing yet (or a link to nothing, whose target is then made).
std::string target_of(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n < 0) return p;
        const std::string link(buf, static_cast<std::size_t>(n));
        if (link.front() == '/') {
            p = link;
        } else {
            const std::size_t slash = p.rfind('/');
            p = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + link;
        }
    }
    return p;
}

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t default_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes `content` to a new hidden file beside `path`, synced, with `mode`;
// its name, or empty with the reason.
std::string write_beside(const std::string& path, const std::string& content, mode_t mode,
                         std::string& why) {
    const std::string dir = directory_of(path);
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = dir + "/." + base + ".vnt-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = errno_text(errno);
        return "";
    }
    bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, content.data(), content.size()) &&
              ::fsync(fd) == 0;
    const int e = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        why = errno_text(e != 0 ? e : errno);
        ::unlink(temp.c_str());
        return "";
    }
    return temp;
}

void sync_directory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts the written file in place: over the old one, or (`fresh`) only if
// nothing has appeared under the name meanwhile.
// False with the reason and its errno.
bool put_in_place(const std::string& temp, const std::string& path, bool fresh, std::string& why,
                  int& error) {
    const int rc = fresh ? ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(),
                                       RENAME_NOREPLACE)
                         : ::rename(temp.c_str(), path.c_str());
    if (rc != 0) {
        error = errno;
        why = errno_text(error);
        ::unlink(temp.c_str());
        return false;
    }
    sync_directory(directory_of(path));
    return true;
}

}  // namespace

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

int open_input(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errno_text(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        why = errno_text(EISDIR);
        return -1;
    }
    return fd;
}

bool read_whole(const std::string& path, std::string& out, std::string& why) {
    const int fd = open_input(path, why);
    if (fd < 0) return false;
    FdSource source(fd);
    out.clear();
    char buf[65536];
    for (std::size_t n; (n = source.read(buf, sizeof buf)) > 0;) out.append(buf, n);
    ::close(fd);
    if (source.error() != 0) {
        why = errno_text(source.error());
        return false;
    }
    return true;
}

bool replace_file(const std::string& path, const std::string& content, std::string& why) {
    const std::string target = target_of(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? errno_text(EISDIR) : "not a plain file";
        return false;
    }
    const std::string temp =
        write_beside(target, content, exists ? st.st_mode & 07777 : default_mode(), why);
    int error = 0;
    return !temp.empty() && put_in_place(temp, target, false, why, error);
}

bool update_file(const std::string& path, const FileChange& change, std::string& why) {
    const std::string target = target_of(path);
    // The lock is on the file that is there; when another update has
    // replaced it meanwhile, the lock is taken again on the new one.
    for (;;) {
        const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT) {
            why = errno_text(errno);
            return false;
        }
        std::string old, out;
        struct stat st {};
        if (fd >= 0) {
            struct stat now {};
            if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0) {
                why = errno_text(errno);
                ::close(fd);
                return false;
            }
            if (::stat(target.c_str(), &now) != 0 || now.st_ino != st.st_ino ||
                now.st_dev != st.st_dev) {
                ::close(fd);
                continue;
            }
            if (!S_ISREG(st.st_mode)) {
                why = S_ISDIR(st.st_mode) ? errno_text(EISDIR) : "not a plain file";
                ::close(fd);
                return false;
            }
            FdSource source(fd);
            char buf[65536];
            for (std::size_t n; (n = source.read(buf, sizeof buf)) > 0;) old.append(buf, n);
            if (source.error() != 0) {
                why = errno_text(source.error());
                ::close(fd);
                return false;
            }
        }
        bool ok = change(fd >= 0, old, out, why);
        if (ok) {
            const std::string temp =
                write_beside(target, out, fd >= 0 ? st.st_mode & 07777 : default_mode(), why);
            int error = 0;
            ok = !temp.empty();
            if (ok && !put_in_place(temp, target, fd < 0, why, error)) {
                // A new file that someone else made first: update theirs.
                if (fd < 0 && error == EEXIST) continue;
                ok = false;
            }
        }
        if (fd >= 0) ::close(fd);  // after the rename, so the next update waits for it
        return ok;
    }
}

bool write_output(const std::string& path, const std::string& data) {
    std::string why;
    if (path.empty() ? write_stdout(data, why) : replace_file(path, data, why)) return true;
    complain((path.empty() ? std::string("standard output") : path) + ": " + why);
    return false;
}

std::size_t TextSource::read(char* buf, std::size_t size) {
    const std::size_t n = std::min(size, data_.size() - pos_);
    data_.copy(buf, n, pos_);
    pos_ += n;
    return n;
}

bool write_stdout(const std::string& data, std::string& why) {
    if (!write_all(1, data.data(), data.size())) {
        why = errno_text(errno);
        return false;
    }
    return true;
}

}  // namespace vnt
