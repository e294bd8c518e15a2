#include "vnt/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "hostfs/new_file.h"
#include "hostfs/write_all.h"
#include "vnt/cli.h"

namespace vnt {
namespace {

std::string errno_text(int e) { return std::strerror(e); }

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

// Puts `content` at `target` as a whole new file with `mode`, synced and
// put in place over what is there, or (without `replace`) only where
// nothing is. 0, or the errno value with the reason and nothing changed.
int put_new_file(const std::string& target, const std::string& content, mode_t mode, bool replace,
                 std::string& why) {
    const std::size_t slash = target.rfind('/');
    const std::string dir_path = directory_of(target);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const auto dir = std::make_shared<const hostfs::Fd>(
        ::open(dir_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    int error = *dir ? 0 : errno;
    if (error == 0) {
        std::optional<hostfs::NewFile> file = hostfs::NewFile::create(dir, name, mode, &error);
        if (file) {
            errno = 0;
            error = hostfs::write_all(file->fd(), content.data(), content.size())
                        ? file->commit(true, replace)
                        : (errno != 0 ? errno : EIO);  // a write that took nothing
        }
    }
    if (error != 0) why = errno_text(error);
    return error;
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

bool read_fd(int fd, std::string& out, std::string& why) {
    FdSource source(fd);
    out.clear();
    char buf[65536];
    for (std::size_t n; (n = source.read(buf, sizeof buf)) > 0;) out.append(buf, n);
    if (source.error() != 0) {
        why = errno_text(source.error());
        return false;
    }
    return true;
}

bool read_whole(const std::string& path, std::string& out, std::string& why) {
    const int fd = open_input(path, why);
    if (fd < 0) return false;
    const bool ok = read_fd(fd, out, why);
    ::close(fd);
    return ok;
}

bool replace_file(const std::string& path, const std::string& content, std::string& why) {
    const std::string target = target_of(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? errno_text(EISDIR) : "not a plain file";
        return false;
    }
    return put_new_file(target, content, exists ? st.st_mode & 07777 : default_mode(), true,
                        why) == 0;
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
            if (!read_fd(fd, old, why)) {
                ::close(fd);
                return false;
            }
        }
        bool ok = change(fd >= 0, old, out, why);
        if (ok) {
            const int error = put_new_file(target, out, fd >= 0 ? st.st_mode & 07777 : default_mode(),
                                           fd >= 0, why);
            // A new file that someone else made first: update theirs.
            if (fd < 0 && error == EEXIST) continue;
            ok = error == 0;
        }
        if (fd >= 0) ::close(fd);  // after the commit, so the next update waits for it
        return ok;
    }
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool write_output(const std::string& path, const std::string& data) {
    std::string why;
    if (path.empty() ? write_stdout(data, why) : replace_file(path, data, why)) return true;
    complain((path.empty() ? std::string("standard output") : path) + ": " + why);
    return false;
}

// The new file that output goes into before it takes its name.
struct Output::File {
    hostfs::NewFile file;
};

Output::Output() = default;
Output::~Output() = default;

bool Output::open(const std::string& path, std::string& why) {
    file_.reset();
    pending_.clear();
    error_ = 0;
    if (path.empty()) return true;
    const std::string target = target_of(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? errno_text(EISDIR) : "not a plain file";
        return false;
    }
    const auto dir = std::make_shared<const hostfs::Fd>(
        ::open(directory_of(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    int error = *dir ? 0 : errno;
    if (error == 0) {
        const std::size_t slash = target.rfind('/');
        std::optional<hostfs::NewFile> file = hostfs::NewFile::create(
            dir, slash == std::string::npos ? target : target.substr(slash + 1),
            exists ? st.st_mode & 07777 : default_mode(), &error);
        if (file) file_ = std::make_unique<File>(File{std::move(*file)});
    }
    if (error != 0) why = errno_text(error);
    return error == 0;
}

bool Output::write(std::string_view data) {
    constexpr std::size_t kWriteSize = std::size_t{1} << 20;
    if (error_ != 0) return false;
    pending_.append(data);
    return pending_.size() < kWriteSize || flush();
}

bool Output::flush() {
    errno = 0;
    if (!hostfs::write_all(file_ ? file_->file.fd() : 1, pending_.data(), pending_.size()))
        error_ = errno != 0 ? errno : EIO;  // a write that took nothing
    pending_.clear();
    return error_ == 0;
}

bool Output::commit(std::string& why) {
    if (error_ == 0 && !pending_.empty()) flush();
    if (error_ == 0 && file_) error_ = file_->file.commit(true, true);
    if (error_ != 0) why = errno_text(error_);
    file_.reset();
    return error_ == 0;
}

bool Folder::open(const std::string& path, std::string& why) {
    // The folder and those above it that are missing, as mkdir -p makes them.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            why = errno_text(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    dir_ = std::make_shared<const hostfs::Fd>(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!*dir_) why = errno_text(errno);
    return static_cast<bool>(*dir_);
}

bool Folder::names(std::vector<std::string>& out, std::string& why) const {
    out.clear();
    DIR* d = ::fdopendir(::dup(dir_->get()));  // a descriptor of its own, which closedir closes
    if (!d) {
        why = errno_text(errno);
        return false;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        struct stat st {};
        if (::fstatat(dir_->get(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            out.emplace_back(e->d_name);
    }
    ::closedir(d);
    return true;
}

bool Folder::read(const std::string& name, std::string& out) const {
    const hostfs::Fd fd(::openat(dir_->get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    std::string why;
    return fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && read_fd(fd.get(), out, why);
}

bool Folder::replace(const std::string& name, const std::string& content, std::string& why) const {
    struct stat st {};
    const bool exists = ::fstatat(dir_->get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    int error = 0;
    std::optional<hostfs::NewFile> file =
        hostfs::NewFile::create(dir_, name, exists && S_ISREG(st.st_mode) ? st.st_mode & 07777 : default_mode(), &error);
    if (file) {
        errno = 0;
        error = hostfs::write_all(file->fd(), content.data(), content.size())
                    ? file->commit(true, true)
                    : (errno != 0 ? errno : EIO);
    }
    if (error != 0) why = errno_text(error);
    return error == 0;
}

bool Folder::remove(const std::string& name, std::string& why) const {
    if (::unlinkat(dir_->get(), name.c_str(), 0) == 0) return true;
    why = errno_text(errno);
    return false;
}

std::size_t TextSource::read(char* buf, std::size_t size) {
    const std::size_t n = std::min(size, data_.size() - pos_);
    data_.copy(buf, n, pos_);
    pos_ += n;
    return n;
}

bool write_stdout(const std::string& data, std::string& why) {
    if (!hostfs::write_all(1, data.data(), data.size())) {
        why = errno_text(errno);
        return false;
    }
    return true;
}

}  // namespace vnt
