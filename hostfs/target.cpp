#include "hostfs/target.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "hostfs/error_text.h"
#include "hostfs/new_file.h"
#include "hostfs/write_all.h"

namespace hostfs {
namespace {

struct Split {
    std::string dir, name;
};

Split split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

SharedDir open_dir(const std::string& path) {
    Fd d(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!d) return nullptr;
    return std::make_shared<const Fd>(std::move(d));
}

// The folder that holds the file `st` under `name`: the path's own folder
// when its last part is no link, else the one the kernel says the file is
// in; either only when the folder's entry is that very file.
bool find_folder(const Fd& file, const struct stat& st, const std::string& path, Target& t) {
    std::vector<Split> candidates{split(path)};
    char buf[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    const ssize_t n = ::readlink(self.c_str(), buf, sizeof buf);
    if (n > 0 && n < static_cast<ssize_t>(sizeof buf) && buf[0] == '/')
        candidates.push_back(split(std::string(buf, static_cast<std::size_t>(n))));
    for (Split& c : candidates) {
        SharedDir dir = open_dir(c.dir);
        struct stat entry {};
        if (dir && ::fstatat(dir->get(), c.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && same_file(entry, st)) {
            t.dir = std::move(dir);
            t.name = std::move(c.name);
            return true;
        }
    }
    return false;
}

std::string kind_of(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

std::string user_name(uid_t uid) {
    passwd pw {};
    passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found != nullptr) return found->pw_name;
    return "uid " + std::to_string(uid);
}

// Why an editor would warn before replacing the file `st`; empty when it
// would not.
std::string refusal(const Fd& file, const struct stat& st) {
    if (std::string why = not_regular(st.st_mode); !why.empty()) return why;
    if (st.st_uid != ::geteuid())
        return "owned by another user (" + user_name(st.st_uid) + "); replacing it would make it yours";
    // The kernel's own answer to `test -w`, on the file found.
    if (::faccessat(file.get(), "", W_OK, AT_EMPTY_PATH | AT_EACCESS) != 0) {
        if (errno != EACCES && errno != EPERM) return error_text(errno);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return std::string("you may not write to it (mode ") + mode + ")";
    }
    if (st.st_nlink > 1)
        return "it has " + std::to_string(st.st_nlink) + " hard links; replacing it would split the links";
    return {};
}

// The target for a name that names nothing yet: a new file in the path's
// own folder.
std::optional<Target> new_target(const std::string& path, std::string& why) {
    Split s = split(path);
    if (s.name.empty() || s.name == "." || s.name == "..") {
        why = error_text(EISDIR);
        return std::nullopt;
    }
    Target t;
    t.dir = open_dir(s.dir);
    if (!t.dir) {
        why = error_text(errno);
        return std::nullopt;
    }
    t.name = std::move(s.name);
    return t;
}

}  // namespace

std::string not_regular(mode_t mode) {
    if (S_ISDIR(mode)) return error_text(EISDIR);
    if (!S_ISREG(mode)) return "not a regular file (" + kind_of(mode) + ")";
    return {};
}

std::optional<Target> find_target(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = error_text(ENOENT);
        return std::nullopt;
    }
    // A file replaced by another writer between the open and the look at its
    // folder is found again: the folder then holds the new one.
    constexpr int kTries = 100;
    for (int i = 0; i < kTries; ++i) {
        const Fd file(::open(path.c_str(), O_PATH | O_CLOEXEC));
        if (!file) {
            const int error = errno;
            struct stat link {};
            if (error == ENOENT && ::fstatat(AT_FDCWD, path.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(link.st_mode)) {
                why = "a link to a missing file";
                return std::nullopt;
            }
            if (error == ENOENT) return new_target(path, why);
            why = error_text(error);
            return std::nullopt;
        }
        Target t;
        t.exists = true;
        if (::fstat(file.get(), &t.st) != 0) {
            why = error_text(errno);
            return std::nullopt;
        }
        why = refusal(file, t.st);
        if (!why.empty()) return std::nullopt;
        if (find_folder(file, t.st, path, t)) return t;
        // Still the file that was opened: its folder cannot be told.
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && same_file(now, t.st)) break;
    }
    why = "cannot tell which folder holds it";
    return std::nullopt;
}

Fd open_target(const Target& t) {
    Fd fd(::openat(t.dir->get(), t.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd && (::fstat(fd.get(), &st) != 0 || !same_file(st, t.st))) {
        fd.reset();
        errno = ESTALE;
    }
    return fd;
}

bool still_there(const Target& t) {
    struct stat st {};
    if (::fstatat(t.dir->get(), t.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return !t.exists && errno == ENOENT;
    return t.exists && same_file(st, t.st);
}

std::optional<NewFile> new_file_for(const Target& t, int* error) {
    const mode_t mode = t.exists ? t.st.st_mode & 07777 : new_file_mode();
    std::optional<NewFile> file = NewFile::create(t.dir, t.name, mode, error);
    if (!file) return std::nullopt;
    // The old file's group, where it is not ours by default; a change of
    // group may clear the set-id bits, so the mode goes on again after it.
    if (t.exists && t.st.st_gid != ::getegid() && ::fchown(file->fd(), static_cast<uid_t>(-1), t.st.st_gid) == 0)
        ::fchmod(file->fd(), mode);
    return file;
}

int put_new_file(const Target& t, NewFile& file) {
    if (!still_there(t)) return t.exists ? ESTALE : EEXIST;
    return file.commit(true, t.exists);
}

int put_file(const Target& t, std::string_view content) {
    int error = 0;
    std::optional<NewFile> file = new_file_for(t, &error);
    if (!file) return error;
    if (!write_all(file->fd(), content.data(), content.size())) return errno;
    return put_new_file(t, *file);
}

}  // namespace hostfs
