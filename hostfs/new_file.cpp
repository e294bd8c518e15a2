// New files put in place when complete: unnamed files linked into place, or
// named temporaries that every catchable ending removes.
#include "hostfs/new_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "hostfs/sweep.h"
#include "hostfs/temp_names.h"

namespace hostfs {
namespace {

constexpr int kTries = 16;

// The named temporaries that exist now, for removal from a signal handler:
// a slot is filled before its file can exist and emptied once it is gone.
struct Slot {
    volatile sig_atomic_t used = 0;
    int dir = -1;
    char name[kTempNameSize] = {};
};
std::array<Slot, 8> g_slots;

int take_slot(int dir) {
    static const bool hooked = [] {
        std::atexit(remove_temporaries);
        return true;
    }();
    (void)hooked;
    for (size_t i = 0; i < g_slots.size(); ++i) {
        if (g_slots[i].used) continue;
        g_slots[i].dir = dir;
        return static_cast<int>(i);
    }
    return -1;
}

// A fresh hidden name into the slot, published before the file is made.
void fresh_name(Slot& s) {
    s.used = 0;
    make_temp_name(s.name);
    s.used = 1;
}

// A write past the file-size limit fails with EFBIG instead of ending the
// program, unless the program has a handler of its own.
void ignore_size_signal() {
    static const bool done = [] {
        struct sigaction old {};
        if (sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

void free_slot(int slot) {
    if (slot >= 0) g_slots[static_cast<size_t>(slot)].used = 0;
}

// Links the unnamed file `fd` as `name` in `dir`.
int link_unnamed(int fd, int dir, const char* name) {
    if (linkat(fd, "", dir, name, AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM) return errno;
    // Without the capability that AT_EMPTY_PATH asks for, through /proc.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), dir, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace

mode_t process_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

mode_t new_file_mode() { return 0666 & ~process_umask(); }

void remove_temporaries() {
    for (Slot& s : g_slots)
        if (s.used) unlinkat(s.dir, s.name, 0);
}

NewFile::NewFile(SharedDir dir, std::string name, Fd file, int slot)
    : dir_(std::move(dir)), name_(std::move(name)), file_(std::move(file)), slot_(slot) {}

NewFile::NewFile(NewFile&& other) noexcept
    : dir_(std::move(other.dir_)),
      name_(std::move(other.name_)),
      file_(std::move(other.file_)),
      slot_(std::exchange(other.slot_, -1)) {}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
    if (this != &other) {
        discard();
        dir_ = std::move(other.dir_);
        name_ = std::move(other.name_);
        file_ = std::move(other.file_);
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

NewFile::~NewFile() { discard(); }

std::optional<NewFile> NewFile::create(SharedDir dir, std::string name, mode_t mode, int* error) {
    ignore_size_signal();
    sweep_once(dir->get());
    Fd file(openat(dir->get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!file) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return create_named(std::move(dir), std::move(name), mode, error);
        *error = errno;
        return std::nullopt;
    }
    if (fchmod(file.get(), mode & 07777) != 0) {
        *error = errno;
        return std::nullopt;
    }
    return NewFile(std::move(dir), std::move(name), std::move(file), -1);
}

std::optional<NewFile> NewFile::create_named(SharedDir dir, std::string name, mode_t mode, int* error) {
    ignore_size_signal();
    sweep_once(dir->get());
    const int at = dir->get();
    const int slot = take_slot(at);
    if (slot < 0) {
        *error = EMFILE;
        return std::nullopt;
    }
    Slot& s = g_slots[static_cast<size_t>(slot)];
    Fd file;
    for (int i = 0; i < kTries && !file; ++i) {
        fresh_name(s);
        file.reset(openat(at, s.name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file && errno != EEXIST) break;
    }
    if (!file) {
        *error = errno;
        free_slot(slot);
        return std::nullopt;
    }
    NewFile made(std::move(dir), std::move(name), std::move(file), slot);
    if (fchmod(made.fd(), mode & 07777) != 0) {
        *error = errno;
        return std::nullopt;  // `made` takes its file with it
    }
    return made;
}

int NewFile::commit(bool sync, bool replace) {
    if (!file_) return EBADF;
    const int at = dir_->get();
    int err = 0;
    if (slot_ >= 0) {
        // A named temporary: renamed over the name, on disk first when it
        // replaces a file.
        if ((sync || replace) && fsync(file_.get()) != 0) err = errno;
        if (err == 0 && renameat2(at, g_slots[static_cast<size_t>(slot_)].name, at, name_.c_str(),
                                  replace ? 0 : RENAME_NOREPLACE) != 0)
            err = errno;
    } else {
        if (sync && fsync(file_.get()) != 0) err = errno;
        if (err == 0) err = link_unnamed(file_.get(), at, name_.c_str());
        if (err == EEXIST && replace) err = link_over(at, sync);
    }
    if (err != 0) {
        discard();
        return err;
    }
    free_slot(std::exchange(slot_, -1));
    file_.reset();
    if (sync) {
        const int d = openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (d >= 0) {
            fsync(d);
            ::close(d);
        }
    }
    return 0;
}

// No call links an unnamed file over a name that exists, so the file takes
// a hidden name of ours for the moment between the link and the rename;
// everything slow is done before or after it: the data are on disk before
// the link, and the old file, held open, is freed only once the rename is
// done.
int NewFile::link_over(int at, bool synced) {
    if (!synced && fsync(file_.get()) != 0) return errno;
    const Fd old(openat(at, name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    slot_ = take_slot(at);
    if (slot_ < 0) return EMFILE;
    Slot& s = g_slots[static_cast<size_t>(slot_)];
    int err = EEXIST;
    for (int i = 0; err == EEXIST && i < kTries; ++i) {
        fresh_name(s);
        err = link_unnamed(file_.get(), at, s.name);
    }
    if (err == 0 && renameat(at, s.name, at, name_.c_str()) != 0) {
        err = errno;
        unlinkat(at, s.name, 0);
    }
    if (err != 0) free_slot(std::exchange(slot_, -1));
    return err;
}

void NewFile::discard() {
    if (slot_ >= 0) {
        unlinkat(dir_->get(), g_slots[static_cast<size_t>(slot_)].name, 0);
        free_slot(std::exchange(slot_, -1));
    }
    file_.reset();
}

}  // namespace hostfs
