/*
 * Finds or makes the memory that the programs of a tree share, and keeps its key queue. The file's
 * descriptor number travels in an environment variable: create_new sets it, and a child that
 * inherits both maps the same file in attach_existing. open_segment tries to attach, then to
 * create, then settles for private memory. Attaching tests only the file and the header;
 * segment_fault is the separate check of the values inside.
 */
#include "console/segment.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "console/console.h"

namespace con {

bool Segment::push_key(int code) {
    if (key_count >= kKeyCapacity) return false;
    // The queue is a ring: with head 250 and 10 keys pending, the new one goes to slot 260 % 256 =
    // 4.
    keys[(key_head + key_count) % kKeyCapacity] = static_cast<uint16_t>(code);
    ++key_count;
    return true;
}

int Segment::pop_key() {
    if (key_count <= 0) return -1;
    int code = keys[key_head];
    key_head = (key_head + 1) % kKeyCapacity;
    --key_count;
    return code;
}

void Segment::clear_keys() {
    key_head = 0;
    key_count = 0;
    pending_scan = -1;
}

namespace {

constexpr const char* kEnvName = "DOSCON_SCREEN";

Segment* map_fd(int fd) {
    void* p = mmap(nullptr, sizeof(Segment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<Segment*>(p);
}

Segment* attach_existing() {
    const char* name = std::getenv(kEnvName);
    if (!name || !*name) return nullptr;
    char* end = nullptr;
    errno = 0;
    long fd = std::strtol(name, &end, 10);
    // Trailing text after the number is refused, and the upper limit keeps the casts to int below
    // lossless.
    if (errno || *end || fd < 0 || fd > 1 << 20) return nullptr;
    struct stat st {};
    // The size is tested before mapping, since touching a mapped page beyond the end of a shorter
    // file raises SIGBUS.
    if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != static_cast<off_t>(sizeof(Segment)))
        return nullptr;
    Segment* seg = map_fd(static_cast<int>(fd));
    if (!seg) return nullptr;
    if (seg->magic != Segment::kMagic || seg->version != Segment::kVersion ||
        seg->size != sizeof(Segment)) {
        munmap(seg, sizeof(Segment));
        return nullptr;
    }
    return seg;
}

// Zeroing leaves shown_valid 0, so the first flush redraws everything. The screen is then
// constructed, because its cursor starts at 1,1 and not 0,0, and pending_scan gets -1, because 0
// would count as a scan code. The mode and owner_pid stay 0, which segment_fault refuses until
// they are set.
void init_fresh(Segment* seg) {
    std::memset(static_cast<void*>(seg), 0, sizeof(Segment));
    new (&seg->screen) ScreenCells();
    seg->screen.fill_blank();
    seg->magic = Segment::kMagic;
    seg->version = Segment::kVersion;
    seg->size = sizeof(Segment);
    seg->pending_scan = -1;
}

Segment* create_new() {
    int fd = memfd_create("doscon-screen", 0);
    if (fd < 0) return nullptr;
    // Takes the lowest free number from kLowestInheritedFd up; if that fails, the original
    // descriptor serves.
    int high = fcntl(fd, F_DUPFD, kLowestInheritedFd);  // inherited by children: no close-on-exec
    if (high >= 0) {
        close(fd);
        fd = high;
    }
    // A new memfd is empty, so it needs its full size before init_fresh writes through the
    // mapping.
    if (ftruncate(fd, sizeof(Segment)) != 0) {
        close(fd);
        return nullptr;
    }
    Segment* seg = map_fd(fd);
    if (!seg) {
        close(fd);
        return nullptr;
    }
    init_fresh(seg);
    // The descriptor stays open although the mapping no longer needs it: children inherit it under
    // this number.
    setenv(kEnvName, std::to_string(fd).c_str(), 1);
    return seg;
}

}  // namespace

const char* segment_fault(const Segment& seg) {
    const ScreenCells& screen = seg.screen;
    if (screen.cur_x < 1 || screen.cur_x > kCols || screen.cur_y < 1 || screen.cur_y > kRows)
        return "the cursor is outside the screen";
    // Comes before the loop over the keys, which uses head and count to index the array.
    if (seg.key_head < 0 || seg.key_head >= Segment::kKeyCapacity || seg.key_count < 0 ||
        seg.key_count > Segment::kKeyCapacity)
        return "the key queue is out of bounds";
    // A key is a character code (0 to 255) or 256 plus a scan code.
    for (int i = 0; i < seg.key_count; ++i)
        if (seg.keys[(seg.key_head + i) % Segment::kKeyCapacity] >= 512) return "a pending key is no key code";
    if (seg.pending_scan < -1 || seg.pending_scan > 255) return "the pending scan code is out of bounds";
    if (seg.mode != Mode::kTerminal && seg.mode != Mode::kHeadless) return "the mode is neither terminal nor headless";
    if (seg.owner_pid <= 0 || seg.active_pid < 0) return "a process number is out of bounds";
    for (const int32_t flag : {seg.ended_by_break, static_cast<int32_t>(seg.tree_stopping), seg.shown_valid, seg.too_small, seg.utf8, seg.have_raw,
                               seg.stdin_eof})
        if (flag != 0 && flag != 1) return "a flag is neither 0 nor 1";
    constexpr int32_t kMaxTerminal = 0xFFFF;  // a terminal's size is 16 bits a side
    if (seg.term_rows < 0 || seg.term_rows > kMaxTerminal || seg.term_cols < 0 || seg.term_cols > kMaxTerminal)
        return "the terminal's size is out of bounds";
    if (seg.shown_row < 0 || seg.shown_row > kRows || seg.shown_col < 0 || seg.shown_col > kCols)
        return "the terminal's cursor is out of bounds";
    for (const char* path : {seg.tty_path, seg.script_path, seg.snap_path})
        if (std::memchr(path, '\0', Segment::kPathMax) == nullptr) return "a path does not end within its field";
    if (seg.script_pos > static_cast<uint64_t>(INT64_MAX)) return "the key script's position is out of bounds";
    return nullptr;
}

// Only a probe: the mapping is dropped again, and the variable and the descriptor stay for
// open_segment.
bool started_in_tree() {
    Segment* seg = attach_existing();
    if (seg == nullptr) return false;
    munmap(seg, sizeof(Segment));
    return true;
}

Segment* open_segment(bool* created) {
    if (Segment* seg = attach_existing()) {
        *created = false;
        return seg;
    }
    *created = true;
    if (Segment* seg = create_new()) return seg;
    // No shared memory at all: a private screen still lets the program run.
    void* p = mmap(nullptr, sizeof(Segment), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* seg = static_cast<Segment*>(p);
    init_fresh(seg);
    // Private memory has no descriptor to hand down, so children must not find a name left from
    // elsewhere.
    unsetenv(kEnvName);
    return seg;
}

}  // namespace con
