// Directories and names: make, change and remove directory, rename, delete, each
// taking its last step relative to the descriptor of the directory that
// holds the entry.
//
// A read-only drive refuses every change, whatever the host permissions say
// (root may write anywhere); a file without write permission for its owner
// is read-only and cannot be deleted, as on DOS. A current directory that
// the machine could not hand on to a child (longer than 1024 characters)
// is refused.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"
#include "console/dos/machine.h"
#include "console/dos/place.h"

namespace dos {
namespace {

std::optional<Place> locate_text(const char* path) {
    if (path == nullptr) return std::nullopt;
    return locate(path);
}

// The entry as DOS names it: the link itself where the name was a link.
int entry_dir(const Place& p) { return p.link_dir ? p.link_dir->get() : p.parent(); }
const std::string& entry_name(const Place& p) { return p.link_dir ? p.link_name : p.name; }

// Moves an entry unless the new name exists; link and unlink where the file
// system cannot rename without replacing.
bool rename_no_replace(int from_dir, const std::string& from, int to_dir, const std::string& to) {
    if (renameat2(from_dir, from.c_str(), to_dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    if (linkat(from_dir, from.c_str(), to_dir, to.c_str(), 0) != 0) return false;
    if (unlinkat(from_dir, from.c_str(), 0) == 0) return true;
    unlinkat(to_dir, to.c_str(), 0);
    return false;
}

// True when `dir` is its drive's current directory or one above it.
bool holds_current_directory(const Place& dir) {
    std::vector<std::string> cwd;
    std::string name;
    for (const char c : machine().drives[dir.drive].cwd + "\\") {
        if (c != '\\') {
            name += c;
        } else if (!name.empty()) {
            cwd.push_back(std::move(name));
            name.clear();
        }
    }
    return dir.dos_names.size() <= cwd.size() && std::equal(dir.dos_names.begin(), dir.dos_names.end(), cwd.begin());
}

}  // namespace

int make_dir(const char* path) {
    const std::optional<Place> p = locate_text(path);
    if (!p || p->kind != Kind::kMissing || p->readonly) return -1;
    return mkdirat(p->parent(), p->name.c_str(), 0777) == 0 ? 0 : -1;
}

int change_dir(const char* path) {
    const std::optional<Place> p = locate_text(path);
    if (!p || p->kind != Kind::kDirectory) return -1;
    std::string cwd;
    for (const std::string& name : p->dos_names) {
        cwd += '\\';
        cwd += name;
    }
    if (cwd.empty()) cwd.push_back('\\');
    if (!valid_current_directory(cwd)) return -1;
    if (p->drive == current_drive()) {
        const Fd dir = open_directory(*p, O_PATH);
        if (!dir || fchdir(dir.get()) != 0) return -1;
    }
    machine().drives[p->drive].cwd = cwd;
    return 0;
}

int rename(const char* from, const char* to) {
    const std::optional<Place> a = locate_text(from), b = locate_text(to);
    if (!a || !b || !a->exists() || b->kind != Kind::kMissing || a->drive != b->drive) return -1;
    if (a->readonly || a->is_root()) return -1;
    return rename_no_replace(entry_dir(*a), entry_name(*a), b->parent(), b->name) ? 0 : -1;
}

// Only an empty directory goes (the kernel refuses any other, so host
// entries that DOS programs cannot see still count), never a current
// directory, and never through a link: the name must be the directory itself.
int remove_dir(const char* path) {
    const std::optional<Place> p = locate_text(path);
    if (!p || p->kind != Kind::kDirectory || p->is_root() || p->readonly || p->link_dir || p->name.empty() ||
        holds_current_directory(*p))
        return -1;
    return unlinkat(p->parent(), p->name.c_str(), AT_REMOVEDIR) == 0 ? 0 : -1;
}

int remove(const char* path) {
    const std::optional<Place> p = locate_text(path);
    if (!p || p->kind != Kind::kFile || p->readonly || (p->st.st_mode & S_IWUSR) == 0) return -1;
    return unlinkat(entry_dir(*p), entry_name(*p).c_str(), 0) == 0 ? 0 : -1;
}

}  // namespace dos
