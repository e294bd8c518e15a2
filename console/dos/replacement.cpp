// Replacement files: written in full under a name that begins with "." (so
// no DOS program sees it) in the target's directory, then renamed over the
// target in one step once it is on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"
#include "console/dos/machine.h"
#include "console/dos/stream_impl.h"

namespace dos {
namespace {

constexpr size_t kMaxTempBase = 200;  // keeps ".NAME.XXXXXX" within a host name

mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void sync_directory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

std::string parent_of(const std::string& host) {
    const size_t slash = host.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : host.substr(0, slash);
}

}  // namespace

Stream* open_replacement(const char* path, const char* mode) {
    detail::OpenMode m;
    if (path == nullptr || !detail::parse_mode(mode, &m) || m.kind != 'w') return nullptr;
    const std::optional<Resolved> r = resolve(path);
    if (!r || r->readonly || r->dos.size() == 3) return nullptr;
    mode_t file_mode = new_file_mode();
    if (r->exists) {
        struct stat st;
        if (stat(r->host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return nullptr;
        file_mode = st.st_mode & 07777;
    }
    const std::string dir = parent_of(r->host);
    const std::string base = r->host.substr(r->host.rfind('/') + 1).substr(0, kMaxTempBase);
    std::string templ = detail::host_child(dir, "." + base + ".XXXXXX");
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return nullptr;
    templ = name.data();
    if (fchmod(fd, file_mode) != 0) {
        ::close(fd);
        unlink(templ.c_str());
        return nullptr;
    }
    Stream* s = detail::make_stream(fd, m);
    if (s == nullptr) {
        unlink(templ.c_str());
        return nullptr;
    }
    s->replacement = true;
    s->temp_host = templ;
    s->target_host = r->host;
    return s;
}

int commit_replacement(Stream* s) {
    if (!detail::is_open(s) || !s->replacement) return -1;
    const std::string temp = s->temp_host, target = s->target_host;
    if (!detail::finish_stream(s, true) || std::rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return -1;
    }
    sync_directory(parent_of(target));
    return 0;
}

void discard_replacement(Stream* s) {
    if (!detail::is_open(s) || !s->replacement) return;
    const std::string temp = s->temp_host;
    detail::finish_stream(s, false);
    unlink(temp.c_str());
}

}  // namespace dos
