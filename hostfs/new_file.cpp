// New files put in place when complete: unnamed files linked into place, or
// named temporaries that every catchable ending removes.
#include "hostfs/new_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <cstring>


namespace hostfs {
namespace {

constexpr int kTries = 16;
constexpr size_t kTempNameSize = 16;  // ".doscmd-XXXXXX" and its NUL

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
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned counter = 0;
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No randomness to be had: the process and a count still differ.
        unsigned long long n = (static_cast<unsigned long long>(getpid()) << 20) + ++counter;
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(n);
            n >>= 8;
        }
    }
    s.used = 0;
    std::memcpy(s.name, ".doscmd-", 8);
    for (size_t i = 0; i < sizeof bytes; ++i) s.name[8 + i] = kChars[bytes[i] % (sizeof kChars - 1)];
    s.name[14] = '\0';
    s.used = 1;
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
    if (sync && fsync(file_.get()) != 0) {
        const int err = errno;
        discard();
        return err;
    }
    const int at = dir_->get();
    int err = 0;
    if (slot_ >= 0) {
        // A named temporary: renamed over the name.
        if (renameat2(at, g_slots[static_cast<size_t>(slot_)].name, at, name_.c_str(),
                      replace ? 0 : RENAME_NOREPLACE) != 0)
            err = errno;
    } else {
        err = link_unnamed(file_.get(), at, name_.c_str());
        if (err == EEXIST && replace) {
            // Replacing a file: linked under a hidden name, then renamed
            // over the old one in one step.
            slot_ = take_slot(at);
            err = slot_ < 0 ? EMFILE : EEXIST;
            Slot* s = slot_ >= 0 ? &g_slots[static_cast<size_t>(slot_)] : nullptr;
            for (int i = 0; s != nullptr && err == EEXIST && i < kTries; ++i) {
                fresh_name(*s);
                err = link_unnamed(file_.get(), at, s->name);
            }
            if (err == 0 && renameat(at, s->name, at, name_.c_str()) != 0) {
                err = errno;
                unlinkat(at, s->name, 0);
            }
            if (err != 0) free_slot(std::exchange(slot_, -1));
        }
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

void NewFile::discard() {
    if (slot_ >= 0) {
        unlinkat(dir_->get(), g_slots[static_cast<size_t>(slot_)].name, 0);
        free_slot(std::exchange(slot_, -1));
    }
    file_.reset();
}

}  // namespace hostfs
