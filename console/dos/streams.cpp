// File streams with DOS text mode, and the registry that lets the program's
// end flush and close every stream it left open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"
#include "console/dos/machine.h"
#include "console/dos/place.h"
#include "console/dos/stream_impl.h"

namespace dos {
namespace detail {
namespace {

constexpr int kEndOfFile = 26;  // Ctrl-Z: the end of a DOS text file

std::vector<Stream*>& registry() {
    static std::vector<Stream*> streams;
    // Whichever way the program ends, its streams are flushed first, while
    // what they write to the console can still reach the terminal.
    static const bool hooked = (std::atexit(close_all_streams), con::set_before_end(close_all_streams), true);
    (void)hooked;
    return streams;
}

// Cuts the run of end-of-file bytes at the end of the file, so that text
// appended behind it can be read; *kept is the length that stays.
bool strip_trailing_eof(int fd, off_t* kept) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    off_t end = st.st_size;
    char block[512];
    while (end > 0) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof block));
        const auto want = static_cast<size_t>(end - start);
        if (pread(fd, block, want, start) != static_cast<ssize_t>(want)) return false;
        size_t keep = want;
        while (keep > 0 && block[keep - 1] == kEndOfFile) --keep;
        end = start + static_cast<off_t>(keep);
        if (keep > 0) break;
    }
    *kept = end;
    return end == st.st_size || ftruncate(fd, end) == 0;
}

// The file back at `base` bytes with its `marks` end marks after them.
void undo_append(int fd, off_t base, int marks) {
    if (ftruncate(fd, base) != 0) return;
    const char mark = kEndOfFile;
    for (int i = 0; i < marks; ++i)
        if (pwrite(fd, &mark, 1, base + i) != 1) return;
}

// The next byte as the stream's mode reads it, or EOF at the end.
int next_byte(Stream* s) {
    while (!s->eof) {
        const int c = std::getc(s->file);
        if (c == EOF) {
            if (std::ferror(s->file)) s->error = true;
            s->eof = true;
        } else if (s->text && c == '\r') {
            continue;
        } else if (s->text && c == kEndOfFile) {
            s->eof = true;
        } else {
            return c;
        }
    }
    return EOF;
}

bool put_byte(Stream* s, char c) {
    if (std::putc(static_cast<unsigned char>(c), s->file) != EOF) return true;
    s->error = true;
    return false;
}

bool usable(const Stream* s) { return s != nullptr && is_open(s); }

}  // namespace

bool parse_mode(const char* mode, OpenMode* out) {
    if (mode == nullptr) return false;
    const std::string m = mode;
    if (m.empty() || m.size() > 2 || (m[0] != 'r' && m[0] != 'w' && m[0] != 'a')) return false;
    if (m.size() == 2 && m[1] != 't' && m[1] != 'b') return false;
    *out = OpenMode{m[0], m.size() == 1 || m[1] == 't'};
    return true;
}

Stream* make_stream(int fd, const OpenMode& mode) {
    FILE* f = fdopen(fd, mode.kind == 'r' ? "r" : mode.kind == 'w' ? "w" : "a");
    if (f == nullptr) {
        ::close(fd);
        return nullptr;
    }
    auto* s = new Stream;
    s->file = f;
    s->text = mode.text;
    s->reading = mode.kind == 'r';
    registry().push_back(s);
    return s;
}

bool is_open(const Stream* s) {
    const std::vector<Stream*>& r = registry();
    return std::find(r.begin(), r.end(), s) != r.end();
}

bool finish_stream(Stream* s, bool sync) {
    bool ok = !s->error && !std::ferror(s->file);
    if (std::fflush(s->file) != 0) ok = false;
    if (sync && fsync(fileno(s->file)) != 0) ok = false;
    if (std::fclose(s->file) != 0) ok = false;
    std::erase(registry(), s);
    delete s;
    return ok;
}

bool finish_plain(Stream* s) {
    const long long base = s->append_base;
    const int marks = s->end_marks;
    const int fd = base >= 0 ? fcntl(fileno(s->file), F_DUPFD_CLOEXEC, 0) : -1;
    const bool ok = finish_stream(s, false);
    if (fd >= 0) {
        if (!ok) undo_append(fd, static_cast<off_t>(base), marks);
        ::close(fd);
    }
    return ok;
}

void close_all_streams() {
    while (!registry().empty()) {
        Stream* s = registry().back();
        if (s->replacement)
            discard_replacement(s);
        else
            finish_plain(s);
    }
}

}  // namespace detail

Stream* open(const char* path, const char* mode) {
    detail::OpenMode m;
    if (path == nullptr || !detail::parse_mode(mode, &m)) return nullptr;
    const std::optional<Place> p = locate(path);
    if (!p) return nullptr;
    if (p->kind == Kind::kDevice) {
        // NUL reads as empty and takes every write; the other devices are
        // not there to be opened.
        if (p->device != "NUL") return nullptr;
        const int fd = ::open("/dev/null", (m.kind == 'r' ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
        return fd < 0 ? nullptr : detail::make_stream(fd, m);
    }
    if (m.kind == 'r' && p->kind != Kind::kFile) return nullptr;
    if (m.kind != 'r' && (p->readonly || (p->kind != Kind::kFile && p->kind != Kind::kMissing))) return nullptr;
    // A read-only file is not opened for writing.
    if (m.kind != 'r' && p->kind == Kind::kFile && (p->st.st_mode & S_IWUSR) == 0) return nullptr;
    int flags = 0;
    if (m.kind == 'r')
        flags = O_RDONLY;
    else if (m.kind == 'w')
        flags = O_WRONLY | O_CREAT;
    else
        flags = (m.text ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    Fd fd = open_file(*p, flags);
    if (!fd) return nullptr;
    struct stat st;
    // Checked on the file opened, before anything is cut: a file swapped in
    // that DOS would see as read-only stays as it is.
    if (fstat(fd.get(), &st) != 0 || (m.kind != 'r' && (st.st_mode & S_IWUSR) == 0)) return nullptr;
    if (m.kind == 'w' && ftruncate(fd.get(), 0) != 0) return nullptr;
    off_t kept = st.st_size;
    if (m.kind == 'a' && m.text && !detail::strip_trailing_eof(fd.get(), &kept)) return nullptr;
    Stream* s = detail::make_stream(fd.release(), m);
    if (s != nullptr && m.kind == 'a') {
        s->append_base = kept;
        s->end_marks = static_cast<int>(st.st_size - kept);
    }
    return s;
}

int close(Stream* s) {
    if (!detail::usable(s)) return -1;
    if (s->replacement) return commit_replacement(s);
    return detail::finish_plain(s) ? 0 : -1;
}

char* read_line(char* buf, int size, Stream* s) {
    if (buf == nullptr || size < 2 || !detail::usable(s) || !s->reading) return nullptr;
    int n = 0;
    while (n < size - 1) {
        const int c = detail::next_byte(s);
        if (c == EOF) break;
        buf[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (n == 0) return nullptr;
    buf[n] = '\0';
    return buf;
}

size_t read_block(void* buf, size_t size, Stream* s) {
    if (buf == nullptr || !detail::usable(s) || !s->reading) return 0;
    auto* out = static_cast<unsigned char*>(buf);
    if (!s->text) {
        if (s->eof) return 0;
        const size_t got = std::fread(out, 1, size, s->file);
        if (got < size) {
            s->eof = true;
            if (std::ferror(s->file)) s->error = true;
        }
        return got;
    }
    size_t n = 0;
    while (n < size) {
        const int c = detail::next_byte(s);
        if (c == EOF) break;
        out[n++] = static_cast<unsigned char>(c);
    }
    return n;
}

size_t write_block(const void* buf, size_t size, Stream* s) {
    if (buf == nullptr || !detail::usable(s) || s->reading) return 0;
    const auto* in = static_cast<const char*>(buf);
    if (!s->text) {
        const size_t put = std::fwrite(in, 1, size, s->file);
        if (put < size) s->error = true;
        return put;
    }
    for (size_t i = 0; i < size; ++i) {
        if (in[i] == '\n' && !detail::put_byte(s, '\r')) return i;
        if (!detail::put_byte(s, in[i])) return i;
    }
    return size;
}

int print(Stream* s, const char* fmt, ...) {
    if (fmt == nullptr || !detail::usable(s) || s->reading) return -1;
    va_list ap, again;
    va_start(ap, fmt);
    va_copy(again, ap);
    const int len = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    if (len < 0) {
        va_end(again);
        return -1;
    }
    std::vector<char> text(static_cast<size_t>(len) + 1);
    std::vsnprintf(text.data(), text.size(), fmt, again);
    va_end(again);
    return write_block(text.data(), static_cast<size_t>(len), s) == static_cast<size_t>(len) ? len : -1;
}

bool at_eof(Stream* s) { return detail::usable(s) && s->eof; }

bool has_error(Stream* s) { return !detail::usable(s) || s->error || std::ferror(s->file); }

}  // namespace dos
