/*
 * Reads host files whole, replaces or updates them under their names, and offers Output for data
 * that comes in pieces and Folder for work inside one open directory. Writing to a name starts
 * with hostfs::find_target, and a later EEXIST or ESTALE means the name changed meanwhile.
 * replace_file and update_file then start again, as they hold the whole content; Output gives up,
 * as its earlier pieces are no longer in memory.
 */
#include "vnt/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "console/control_escape.h"
#include "hostfs/error_text.h"
#include "hostfs/new_file.h"
#include "hostfs/target.h"
#include "hostfs/write_all.h"
#include "vnt/cli.h"

namespace vnt {
namespace {

std::string errno_text(int e) { return hostfs::error_text(e); }

// How often a write starts again when the name changed under it.
constexpr int kTries = 100;

}  // namespace

// The caller closes the descriptor returned; -1 comes with the reason in `why`.
int open_input(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errno_text(errno);
        return -1;
    }
    struct stat st {};
    // Opening a directory for reading succeeds and only the read would fail, so it is refused
    // here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        why = errno_text(EISDIR);
        return -1;
    }
    return fd;
}

// Leaves `fd` open for its owner. On failure `out` holds the part read so far.
bool read_fd(int fd, std::string& out, std::string& why) {
    FdSource source(fd);
    out.clear();
    char buf[65536];
    // A read of 0 bytes means the end or an error; source.error() tells which.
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

bool read_regular(const std::string& path, std::string& out, std::string& why) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The type is tested on the open descriptor, so
    // the file tested is the file read.
    const hostfs::Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        why = errno_text(errno);
        return false;
    }
    why = hostfs::not_regular(st.st_mode);
    return why.empty() && read_fd(fd.get(), out, why);
}

bool replace_file(const std::string& path, const std::string& content, std::string& why) {
    for (int i = 0; i < kTries; ++i) {
        const std::optional<hostfs::Target> t = hostfs::find_target(path, why);
        if (!t) return false;
        const int error = hostfs::put_file(*t, content);
        // Another file took the name meanwhile: found again, and checked.
        if (error == EEXIST || error == ESTALE) continue;
        if (error != 0) why = errno_text(error);
        return error == 0;
    }
    why = "it kept changing while it was written";
    return false;
}

// Reads, changes and writes back under an exclusive lock, so that updates made through here do not
// lose each other's changes. `change` may run more than once, when the name changes before the
// put, so it must work from the content it is handed each time.
bool update_file(const std::string& path, const FileChange& change, std::string& why) {
    // The lock is on the file that is there; when another update has
    // replaced it meanwhile, the file is found and locked again.
    for (int i = 0; i < kTries; ++i) {
        const std::optional<hostfs::Target> t = hostfs::find_target(path, why);
        if (!t) return false;
        // Lives for one round: starting again closes the descriptor and so gives up the lock on
        // the old file.
        hostfs::Fd fd;
        std::string old, out;
        if (t->exists) {
            fd = hostfs::open_target(*t);
            if (!fd && errno == ESTALE) continue;
            // Waits here while another update holds the lock.
            if (!fd || ::flock(fd.get(), LOCK_EX) != 0) {
                why = errno_text(errno);
                return false;
            }
            // The update waited for may have put a new file under the name. The lock is then on
            // the replaced one and keeps nobody out, so its content must not be used.
            if (!hostfs::still_there(*t)) continue;
            if (!read_fd(fd.get(), old, why)) return false;
        }
        // When `change` refuses, nothing is written and the reason is its own.
        if (!change(t->exists, old, out, why)) return false;
        const int error = hostfs::put_file(*t, out);
        // A new file that someone else made first: update theirs.
        if (error == EEXIST || error == ESTALE) continue;
        if (error != 0) why = errno_text(error);
        return error == 0;  // the lock goes with `fd`, after the commit
    }
    why = "it kept changing while it was written";
    return false;
}

// Device and inode together identify a file; stat() follows links. False when either path cannot
// be looked up.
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

bool write_stdout(const std::string& data, std::string& why) {
    // A terminal gets no control character from a file's texts.
    const std::string shown =
        ::isatty(1) == 1 ? con::escape_controls(data, con::TextLayout::kLines) : std::string();
    // `shown` is empty when standard output is no terminal, and the data then goes out unchanged.
    const std::string& out = shown.empty() ? data : shown;
    if (!hostfs::write_all(1, out.data(), out.size())) {
        why = errno_text(errno);
        return false;
    }
    return true;
}

// The new file that output goes into before it takes its name, and the
// file it takes the place of.
struct Output::File {
    hostfs::Target target;
    hostfs::NewFile file;
};

Output::Output() = default;
Output::~Output() = default;

// Starts afresh, dropping an earlier output that was not committed. With an empty path file_ stays
// null, which makes flush() write to standard output.
bool Output::open(const std::string& path, std::string& why) {
    file_.reset();
    pending_.clear();
    error_ = 0;
    if (path.empty()) return true;
    std::optional<hostfs::Target> t = hostfs::find_target(path, why);
    if (!t) return false;
    int error = 0;
    std::optional<hostfs::NewFile> file = hostfs::new_file_for(*t, &error);
    if (!file) {
        why = errno_text(error);
        return false;
    }
    file_ = std::make_unique<File>(File{std::move(*t), std::move(*file)});
    return true;
}

bool Output::write(std::string_view data) {
    constexpr std::size_t kWriteSize = std::size_t{1} << 20;
    // The first error sticks: later writes are refused, and commit() gives its reason.
    if (error_ != 0) return false;
    pending_.append(data);
    // Data gathers until 1 MiB is pending: 1048575 bytes wait, one more sends them all.
    return pending_.size() < kWriteSize || flush();
}

bool Output::flush() {
    if (!hostfs::write_all(file_ ? file_->file.fd() : 1, pending_.data(), pending_.size())) error_ = errno;
    // Cleared after a failure as well; commit() must not write the rest behind a gap.
    pending_.clear();
    return error_ == 0;
}

// Must be called at the end even for standard output, as the last piece may still be pending. A
// file takes its name only if every write succeeded.
bool Output::commit(std::string& why) {
    if (error_ == 0 && !pending_.empty()) flush();
    if (error_ == 0 && file_) {
        error_ = hostfs::put_new_file(file_->target, file_->file);
        if (error_ == ESTALE || error_ == EEXIST) {
            // Another file took the name while this one was written.
            why = "it changed while it was written";
            file_.reset();
            return false;
        }
    }
    if (error_ != 0) why = errno_text(error_);
    file_.reset();
    return error_ == 0;
}

int make_folders(const std::string& path, mode_t mode, std::string& failed) {
    // Starts at 1 so that a leading slash is not taken for a folder: "/a/b" makes "/a", then
    // "/a/b".
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        failed = path.substr(0, at);
        if (::mkdir(failed.c_str(), mode) != 0 && errno != EEXIST) return errno;
    }
    failed = path;
    // mkdir() also gives EEXIST for a plain file of that name, so the last one is checked to be a
    // folder.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

bool Folder::open(const std::string& path, std::string& why) {
    std::string failed;
    if (const int error = make_folders(path, 0777, failed); error != 0) {
        why = errno_text(error);
        return false;
    }
    // The descriptor is shared with the new files that replace() creates. Names are looked up
    // relative to it, so they stay in this folder even if its path is renamed.
    dir_ = std::make_shared<const hostfs::Fd>(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!*dir_) why = errno_text(errno);
    return static_cast<bool>(*dir_);
}

bool Folder::names(std::vector<std::string>& out, std::string& why) const {
    out.clear();
    // The duplicate shares its read position with dir_; without the rewind, a second listing would
    // start where the first ended.
    DIR* d = ::fdopendir(::dup(dir_->get()));  // a descriptor of its own, which closedir closes
    if (!d) {
        why = errno_text(errno);
        return false;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        struct stat st {};
        // Leaves out links, folders and names that vanished since they were listed.
        if (::fstatat(dir_->get(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            out.emplace_back(e->d_name);
    }
    ::closedir(d);
    return true;
}

// False covers a missing name, a link, anything but a regular file and a failed read, without
// saying which.
bool Folder::read(const std::string& name, std::string& out) const {
    const hostfs::Fd fd(::openat(dir_->get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    std::string why;
    return fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && read_fd(fd.get(), out, why);
}

bool Folder::replace(const std::string& name, const std::string& content, std::string& why) const {
    // The folder's own entry is replaced, never followed: a link there is
    // replaced by the file, as the folder holds files of vnt's alone.
    struct stat st {};
    const bool exists = ::fstatat(dir_->get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    int error = 0;
    // A regular file keeps its permission bits, so 0600 stays 0600; a new name, or one held by
    // something else, gets the default mode.
    std::optional<hostfs::NewFile> file = hostfs::NewFile::create(
        dir_, name, exists && S_ISREG(st.st_mode) ? st.st_mode & 07777 : hostfs::new_file_mode(), &error);
    // Committed only once the whole content is written; otherwise the old entry stays.
    if (file) error = hostfs::write_all(file->fd(), content.data(), content.size()) ? file->commit(true, true) : errno;
    if (error != 0) why = errno_text(error);
    return error == 0;
}

bool Folder::remove(const std::string& name, std::string& why) const {
    if (::unlinkat(dir_->get(), name.c_str(), 0) == 0) return true;
    why = errno_text(errno);
    return false;
}

}  // namespace vnt
