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
namespace {

// Accepts only 'w' modes and leaves the target itself untouched: writes go to the pending file
// until commit_replacement.
Stream* open_pending(const char* path, const char* mode, bool keep_existing) {
    detail::OpenMode m;
    if (path == nullptr || !detail::parse_mode(mode, &m) || m.kind != 'w') return nullptr;
    const std::optional<Place> p = locate(path);
    if (!p || p->readonly || p->name.empty()) return nullptr;
    mode_t file_mode = hostfs::new_file_mode();
    // An early refusal only; an entry that appears later is left to the commit, which gets this
    // rule through keep_existing.
    if (p->kind == Kind::kFile && keep_existing) return nullptr;
    if (p->kind == Kind::kFile) {
        if ((p->st.st_mode & S_IWUSR) == 0) return nullptr;
        // The new file takes the target's permission bits: over a 0640 file, create is passed
        // 0640, not the default.
        file_mode = p->st.st_mode & 07777;
    } else if (p->kind != Kind::kMissing) {
        return nullptr;
    }
    int error = 0;
    std::optional<hostfs::NewFile> file = hostfs::NewFile::create(p->dirs.back(), p->name, file_mode, &error);
    if (!file) return nullptr;
    // The stream owns a duplicate, because finish_stream closes its descriptor while the NewFile
    // is still needed to commit or discard.
    const int fd = fcntl(file->fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    Stream* s = detail::make_stream(fd, m);
    if (s == nullptr) return nullptr;
    s->replacement = true;
    s->keep_existing = keep_existing;
    s->pending = std::move(file);
    return s;
}

}  // namespace

Stream* open_replacement(const char* path, const char* mode) { return open_pending(path, mode, false); }

Stream* open_new(const char* path, const char* mode) { return open_pending(path, mode, true); }

int commit_replacement(Stream* s) {
    if (!detail::is_open(s) || !s->replacement) return -1;
    // Taken out first, like keep_existing below, since finish_stream deletes the stream.
    std::optional<hostfs::NewFile> file = std::move(s->pending);
    const bool replace = !s->keep_existing;
    // Evaluated left to right: data is flushed and synced before the commit, and a failed write,
    // flush or close skips it.
    if (!detail::finish_stream(s, true) || !file || file->commit(true, replace) != 0) return -1;
    return 0;
}

void discard_replacement(Stream* s) {
    if (!detail::is_open(s) || !s->replacement) return;
    std::optional<hostfs::NewFile> file = std::move(s->pending);
    // No sync, as these bytes are thrown away.
    detail::finish_stream(s, false);
    if (file) file->discard();
}

}  // namespace dos
