/*
 * Collects the stale names first and deletes afterwards, so unlinking does not disturb the readdir
 * walk. sweep_once calls sweep behind a per-process list of folders. They are keyed by device and
 * inode, so two descriptors of one folder count once.
 */
#include "hostfs/sweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "hostfs/temp_names.h"

namespace hostfs {

int sweep(int dir) {
    // The caller's descriptor may be O_PATH, which cannot be read, so the folder is reopened;
    // closedir then closes only this one.
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
        ::close(fd);
        return 0;
    }
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const std::optional<Writer> w = writer_of(e->d_name);
        if (w && writer_gone(*w)) stale.emplace_back(e->d_name);
    }
    int removed = 0;
    for (const std::string& name : stale) {
        struct stat st {};
        if (::fstatat(dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) continue;
        if (::unlinkat(dirfd(d), name.c_str(), 0) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

void sweep_once(int dir) {
    struct stat st {};
    if (::fstat(dir, &st) != 0) return;
    static std::vector<std::pair<dev_t, ino_t>> swept;
    static pid_t owner = 0;
    if (owner != ::getpid()) {
        // A forked child is a program of its own.
        swept.clear();
        owner = ::getpid();
    }
    for (const auto& [dev, ino] : swept)
        if (dev == st.st_dev && ino == st.st_ino) return;
    // Noted before sweeping, so a sweep that fails is not retried.
    swept.emplace_back(st.st_dev, st.st_ino);
    sweep(dir);
}

}  // namespace hostfs
