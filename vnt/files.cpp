#include "vnt/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "console/control_escape.h"
#include "hostfs/error_text.h"
#include "hostfs/target.h"
#include "hostfs/write_all.h"
#include "vnt/cli.h"

namespace vnt {
namespace {

std::string errno_text(int e) { return hostfs::error_text(e); }

// How often a write starts again when the name changed under it.
constexpr int kTries = 100;

}  // namespace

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

bool update_file(const std::string& path, const FileChange& change, std::string& why) {
    // The lock is on the file that is there; when another update has
    // replaced it meanwhile, the file is found and locked again.
    for (int i = 0; i < kTries; ++i) {
        const std::optional<hostfs::Target> t = hostfs::find_target(path, why);
        if (!t) return false;
        hostfs::Fd fd;
        std::string old, out;
        if (t->exists) {
            fd = hostfs::open_target(*t);
            if (!fd && errno == ESTALE) continue;
            if (!fd || ::flock(fd.get(), LOCK_EX) != 0) {
                why = errno_text(errno);
                return false;
            }
            if (!hostfs::still_there(*t)) continue;
            if (!read_fd(fd.get(), old, why)) return false;
        }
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
    const std::string& out = shown.empty() ? data : shown;
    if (!hostfs::write_all(1, out.data(), out.size())) {
        why = errno_text(errno);
        return false;
    }
    return true;
}

}  // namespace vnt
