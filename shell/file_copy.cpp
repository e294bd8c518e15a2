#include "shell/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "console/write_all.h"

namespace shell {
namespace {

// Temporary name prefix; a leading dot keeps it out of DOS directory searches.
constexpr const char* kTempPrefix = "/.doscmd-copy-XXXXXX";

CopyResult result_of_write_errno(int err) {
    switch (err) {
    case EACCES: case EPERM: case EROFS: return CopyResult::kAccessDenied;
    case ENOSPC: case EFBIG: case EDQUOT: return CopyResult::kDiskFull;
    case ENOENT: case ENOTDIR: return CopyResult::kInvalidDirectory;
    default: return CopyResult::kFailed;
    }
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { int fd = fd_; fd_ = -1; return fd; }
private:
    int fd_;
};

// Appends all of `in` to `out`; false with errno set on failure, and
// `read_failed` telling a failed read from a failed write.
bool append_file(int in, int out, bool* read_failed) {
    bool use_range = true;
    while (use_range) {
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0) continue;
        if (n == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
            errno == EBADF) {
            use_range = false;  // not offered here: copy through a buffer instead
        } else {
            *read_failed = errno == EIO;
            return false;
        }
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            *read_failed = true;
            return false;
        }
        if (!con::write_all(out, buf, static_cast<size_t>(n))) return false;
    }
}

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

CopyResult copy_into_place(const std::vector<std::string>& sources, const std::string& target) {
    if (sources.empty()) return CopyResult::kFailed;

    std::string dir = directory_of(target);
    std::string temp = (dir == "/" ? std::string() : dir) + kTempPrefix;
    Fd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.get() < 0) return result_of_write_errno(errno);

    CopyResult result = CopyResult::kOk;
    bool first = true;
    for (const std::string& source : sources) {
        Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat st {};
        if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            result = (in.get() < 0 && (errno == EACCES || errno == EPERM))
                         ? CopyResult::kAccessDenied
                         : CopyResult::kReadError;
            break;
        }
        if (first && ::fchmod(out.get(), st.st_mode & 0777) != 0) {
            result = result_of_write_errno(errno);
            break;
        }
        first = false;
        bool read_failed = false;
        if (!append_file(in.get(), out.get(), &read_failed)) {
            result = read_failed ? CopyResult::kReadError : result_of_write_errno(errno);
            break;
        }
    }
    // No fsync: like cp, the copy is complete once the kernel has it; waiting
    // for the disk made a large COPY several times slower than cp.
    if (::close(out.release()) != 0 && result == CopyResult::kOk) result = result_of_write_errno(errno);
    if (result == CopyResult::kOk && ::rename(temp.c_str(), target.c_str()) != 0) {
        result = result_of_write_errno(errno);
    }
    if (result != CopyResult::kOk) ::unlink(temp.c_str());
    return result;
}

}  // namespace shell
