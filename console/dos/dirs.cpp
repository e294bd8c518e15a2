// Directories and names: make and change directory, rename, delete.
//
// A read-only drive refuses every change, whatever the host permissions say
// (root may write anywhere); a file without write permission for its owner
// is read-only and cannot be deleted, as on DOS.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"
#include "console/dos/machine.h"

namespace dos {
namespace {

std::optional<Resolved> resolve_text(const char* path) {
    if (path == nullptr) return std::nullopt;
    return resolve(path);
}

bool is_root(const Resolved& r) { return r.dos.size() == 3; }  // "C:\"

// Moves `from` to `to` unless `to` exists; link and unlink where the file
// system cannot rename without replacing.
bool rename_no_replace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    if (link(from.c_str(), to.c_str()) != 0) return false;
    if (unlink(from.c_str()) == 0) return true;
    unlink(to.c_str());
    return false;
}

}  // namespace

int make_dir(const char* path) {
    const std::optional<Resolved> r = resolve_text(path);
    if (!r || r->exists || r->readonly) return -1;
    return mkdir(r->host.c_str(), 0777) == 0 ? 0 : -1;
}

int change_dir(const char* path) {
    const std::optional<Resolved> r = resolve_text(path);
    if (!r || !r->exists) return -1;
    struct stat st;
    if (stat(r->host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
    if (r->drive == current_drive() && chdir(r->host.c_str()) != 0) return -1;
    Drive& drive = machine().drives[r->drive];
    drive.cwd = detail::cwd_for_host(drive, r->host);
    return 0;
}

int rename(const char* from, const char* to) {
    const std::optional<Resolved> a = resolve_text(from), b = resolve_text(to);
    if (!a || !b || !a->exists || b->exists || a->drive != b->drive) return -1;
    if (a->readonly || is_root(*a)) return -1;
    return rename_no_replace(a->host, b->host) ? 0 : -1;
}

int remove(const char* path) {
    const std::optional<Resolved> r = resolve_text(path);
    if (!r || !r->exists || r->readonly) return -1;
    struct stat st;
    if (stat(r->host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return -1;
    return unlink(r->host.c_str()) == 0 ? 0 : -1;
}

}  // namespace dos
