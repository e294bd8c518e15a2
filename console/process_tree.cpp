#include "console/process_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace con {

namespace {

// The child that run_program waits for; 0 when none. Read by the handlers.
volatile sig_atomic_t g_child = 0;
bool g_adopting = false;

constexpr long kGraceMs = 200;      // for SIGTERM, before SIGKILL
constexpr long kKillWaitMs = 1000;  // for SIGKILL, before giving up on a process
constexpr int kMaxPids = 128;

long now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

bool listed(const pid_t* pids, int n, pid_t pid) {
    for (int i = 0; i < n; ++i)
        if (pids[i] == pid) return true;
    return false;
}

void add_pid(pid_t* pids, int* n, long value) {
    if (value > 0 && *n < kMaxPids && !listed(pids, *n, static_cast<pid_t>(value)))
        pids[(*n)++] = static_cast<pid_t>(value);
}

// Adds the numbers of a "children" file (blank-separated) to `pids`.
int read_pids(int fd, pid_t* pids, int n) {
    constexpr long kTooLarge = 1L << 30;  // above any process number: not one
    char buf[512];
    long value = 0;
    for (;;) {
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buf[i];
            if (c >= '0' && c <= '9') {
                if (value < kTooLarge) value = value * 10 + (c - '0');
                continue;
            }
            if (value < kTooLarge) add_pid(pids, &n, value);
            value = 0;
        }
    }
    if (value < kTooLarge) add_pid(pids, &n, value);
    return n;
}

// This process's children: what /proc lists for each of its threads (an
// adopted orphan may be any thread's), and the recorded child.
int list_children(pid_t* pids) {
    int n = 0;
    const int dir = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        alignas(dirent64) char buf[2048];
        for (;;) {
            const ssize_t got = getdents64(dir, buf, sizeof buf);
            if (got <= 0) break;
            for (ssize_t off = 0; off < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buf + off);
                off += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] < '0' || name[0] > '9') continue;
                char path[64];
                const size_t len = strnlen(name, 32);
                std::memcpy(path, name, len);
                std::memcpy(path + len, "/children", sizeof "/children");
                const int fd = openat(dir, path, O_RDONLY | O_CLOEXEC);
                if (fd < 0) continue;
                n = read_pids(fd, pids, n);
                close(fd);
            }
        }
        close(dir);
    }
    add_pid(pids, &n, g_child);
    return n;
}

// Reaps `pid` once it has ended, waiting until `until` at most. True when it
// is gone (or was no child of ours to begin with).
bool reap_until(pid_t pid, long until) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool gone = false;
    for (;;) {
        const pid_t r = waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) {
            gone = true;
            break;
        }
        const long left = until - now_ms();
        if (left <= 0) break;
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(left));
        } else {
            timespec pause{0, 2000000};
            nanosleep(&pause, nullptr);
        }
    }
    if (gone && g_child == pid) g_child = 0;
    if (pidfd >= 0) close(pidfd);
    return gone;
}

}  // namespace

void adopt_orphans() {
    if (prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L) == 0) g_adopting = true;
}

void die_with_parent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, static_cast<long>(SIGKILL), 0L, 0L, 0L);
    // The parent ended before the line above: nobody is left to wait for us.
    if (getppid() != parent) _exit(127);
}

void record_child(pid_t pid) { g_child = pid; }

bool reap_child(pid_t pid, int* status) {
    siginfo_t info{};
    // Waited for without reaping: while the child is recorded, its number
    // cannot pass to another process.
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) {
            if (g_child == pid) g_child = 0;
            return false;
        }
    }
    if (g_child == pid) g_child = 0;
    while (waitpid(pid, status, 0) < 0)
        if (errno != EINTR) return false;
    // Orphans that the tree's first program adopted and that have ended.
    if (g_adopting)
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    return true;
}

void end_descendants() {
    const int saved_errno = errno;
    const long start = now_ms();
    const long grace_end = start + kGraceMs;
    const long give_up = grace_end + kKillWaitMs;
    for (;;) {
        pid_t pids[kMaxPids];
        const int n = list_children(pids);
        const long now = now_ms();
        if (n == 0 || now >= give_up) break;
        const bool gentle = now < grace_end;
        for (int i = 0; i < n; ++i) {
            kill(pids[i], gentle ? SIGTERM : SIGKILL);
            if (gentle) kill(pids[i], SIGCONT);  // a stopped child ends too
        }
        const long until = gentle ? grace_end : give_up;
        for (int i = 0; i < n; ++i) reap_until(pids[i], until);
    }
    errno = saved_errno;
}

}  // namespace con
