// Replacement files: written in full as a new file in the target's
// directory (see new_file.h), then put in place of the target in one step
// once it is on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"
#include "hostfs/new_file.h"
#include "console/dos/place.h"
#include "console/dos/stream_impl.h"

namespace dos {

Stream* open_replacement(const char* path, const char* mode) {
    detail::OpenMode m;
    if (path == nullptr || !detail::parse_mode(mode, &m) || m.kind != 'w') return nullptr;
    const std::optional<Place> p = locate(path);
    if (!p || p->readonly || p->name.empty()) return nullptr;
    mode_t file_mode = hostfs::new_file_mode();
    if (p->kind == Kind::kFile) {
        if ((p->st.st_mode & S_IWUSR) == 0) return nullptr;
        file_mode = p->st.st_mode & 07777;
    } else if (p->kind != Kind::kMissing) {
        return nullptr;
    }
    int error = 0;
    std::optional<hostfs::NewFile> file = hostfs::NewFile::create(p->dirs.back(), p->name, file_mode, &error);
    if (!file) return nullptr;
    const int fd = fcntl(file->fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    Stream* s = detail::make_stream(fd, m);
    if (s == nullptr) return nullptr;
    s->replacement = true;
    s->pending = std::move(file);
    return s;
}

int commit_replacement(Stream* s) {
    if (!detail::is_open(s) || !s->replacement) return -1;
    std::optional<hostfs::NewFile> file = std::move(s->pending);
    if (!detail::finish_stream(s, true) || !file || file->commit(true) != 0) return -1;
    return 0;
}

void discard_replacement(Stream* s) {
    if (!detail::is_open(s) || !s->replacement) return;
    std::optional<hostfs::NewFile> file = std::move(s->pending);
    detail::finish_stream(s, false);
    if (file) file->discard();
}

}  // namespace dos
