#include "shell/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "console/console.h"
#include "hostfs/new_file.h"
#include "hostfs/write_all.h"

namespace shell {
namespace {

// The most a block moves between two looks for a break.
constexpr size_t kBlock = 4u << 20;
constexpr size_t kBuffer = 256u << 10;

CopyResult result_of_write_errno(int err) {
    switch (err) {
    case EACCES: case EPERM: case EROFS: return CopyResult::kAccessDenied;
    case ENOSPC: case EFBIG: case EDQUOT: return CopyResult::kDiskFull;
    case ENOENT: case ENOTDIR: return CopyResult::kInvalidDirectory;
    default: return CopyResult::kFailed;
    }
}

CopyResult result_of_open_errno(int err) {
    return err == EACCES || err == EPERM ? CopyResult::kAccessDenied : CopyResult::kReadError;
}

// Moves the data of `in` to `out` (or, without `out`, to `sink`), block by
// block, looking for a break between blocks.
class Pump {
public:
    Pump(int out, const std::function<void(std::string_view)>* sink) : out_(out), sink_(sink) {}

    CopyResult run(int in) {
        // The kernel copies file to file where it can (copy_file_range),
        // else the data pass through a buffer.
        while (out_ >= 0 && use_range_) {
            if (con::poll_break()) return CopyResult::kBreak;
            const ssize_t n = ::copy_file_range(in, nullptr, out_, nullptr, kBlock, 0);
            if (n > 0) continue;
            if (n == 0) return CopyResult::kOk;
            if (errno == EINTR) continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF) {
                use_range_ = false;
            } else if (errno == EIO || errno == EISDIR) {
                return CopyResult::kReadError;
            } else {
                return result_of_write_errno(errno);
            }
        }
        if (!buffer_) buffer_ = std::make_unique<char[]>(kBuffer);
        size_t since_look = kBlock;
        for (;;) {
            if (since_look >= kBlock) {
                if (con::poll_break()) return CopyResult::kBreak;
                since_look = 0;
            }
            const ssize_t n = ::read(in, buffer_.get(), kBuffer);
            if (n == 0) return CopyResult::kOk;
            if (n < 0) {
                if (errno == EINTR) continue;
                return CopyResult::kReadError;
            }
            since_look += static_cast<size_t>(n);
            if (out_ < 0) {
                (*sink_)(std::string_view(buffer_.get(), static_cast<size_t>(n)));
            } else if (!hostfs::write_all(out_, buffer_.get(), static_cast<size_t>(n))) {
                return result_of_write_errno(errno);
            }
        }
    }

private:
    int out_;
    const std::function<void(std::string_view)>* sink_;
    bool use_range_ = true;
    std::unique_ptr<char[]> buffer_;
};

// A source opened to read: a plain file, or nothing for the NUL device.
struct Opened {
    hostfs::Fd fd;
    CopyResult result = CopyResult::kOk;
};

Opened open_source(const dos::Place& source) {
    Opened o;
    if (source.kind == dos::Kind::kDevice) return o;  // NUL: no data
    o.fd = dos::open_file(source, O_RDONLY);
    if (!o.fd) o.result = result_of_open_errno(errno);
    return o;
}

}  // namespace

CopyResult copy_into_place(const std::vector<const dos::Place*>& sources, const dos::Place& target,
                           size_t* failed) {
    *failed = 0;
    if (sources.empty() || target.name.empty()) return CopyResult::kFailed;
    Opened first = open_source(*sources.front());
    if (first.result != CopyResult::kOk) return first.result;
    // The first source's permission bits (a NUL device's are those of a new
    // file), less the umask, as cp gives a new file.
    struct stat st {};
    mode_t mode = 0666;
    if (first.fd) {
        if (::fstat(first.fd.get(), &st) != 0) return CopyResult::kReadError;
        mode = st.st_mode & 0777;
    }
    PlaceWriter out(target, mode & ~hostfs::process_umask());
    if (out.result() != CopyResult::kOk) return out.result();

    Pump pump(out.fd(), nullptr);
    for (size_t i = 0; i < sources.size(); ++i) {
        Opened next;
        if (i > 0) next = open_source(*sources[i]);
        const Opened& in = i == 0 ? first : next;
        CopyResult r = in.result;
        if (r == CopyResult::kOk && in.fd) r = pump.run(in.fd.get());
        if (r != CopyResult::kOk) {
            *failed = i;
            return r;  // the new file goes with `out`
        }
    }
    return out.commit();
}

PlaceWriter::PlaceWriter(const dos::Place& target, mode_t mode) {
    if (target.name.empty() || target.dirs.empty()) {
        result_ = CopyResult::kFailed;
        return;
    }
    int error = 0;
    file_ = hostfs::NewFile::create(target.dirs.back(), target.name, mode, &error);
    if (!file_) result_ = result_of_write_errno(error);
}

CopyResult PlaceWriter::write(std::string_view data) {
    if (result_ == CopyResult::kOk && !hostfs::write_all(file_->fd(), data.data(), data.size()))
        result_ = result_of_write_errno(errno);
    return result_;
}

// No fsync: like cp, the copy is complete once the kernel has it; waiting for
// the disk made a large COPY several times slower than cp.
CopyResult PlaceWriter::commit() {
    if (result_ != CopyResult::kOk) return result_;
    const int err = file_->commit(false);
    result_ = err == 0 ? CopyResult::kOk : result_of_write_errno(err);
    file_.reset();
    return result_;
}

void ScreenText::operator()(std::string_view data) {
    if (ended_) return;
    std::string text;
    for (const char c : data) {
        if (c == '\x1a') {
            ended_ = true;
            break;
        }
        if (c != '\r') text += c;
    }
    out_(text);
}

CopyResult copy_to_sink(const dos::Place& source, const std::function<void(std::string_view)>& sink) {
    Opened in = open_source(source);
    if (in.result != CopyResult::kOk || !in.fd) return in.result;
    return Pump(-1, &sink).run(in.fd.get());
}

}  // namespace shell
