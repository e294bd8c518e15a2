#include "console/process_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/signals.h"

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

// True when /proc numbers processes as this process's own namespace does:
// inside the tree's namespace it lists them by their numbers outside, which
// mean other processes here.
bool proc_numbers_are_ours() {
    char link[32];
    const ssize_t n = readlink("/proc/self", link, sizeof link - 1);
    if (n <= 0) return false;
    long value = 0;
    for (ssize_t i = 0; i < n; ++i) {
        if (link[i] < '0' || link[i] > '9' || value > (1L << 30)) return false;
        value = value * 10 + (link[i] - '0');
    }
    return value == getpid();
}

// This process's children: what /proc lists for each of its threads (an
// adopted orphan may be any thread's), and the recorded child.
int list_children(pid_t* pids) {
    int n = 0;
    const int dir = proc_numbers_are_ours() ? open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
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

// Reaps each of `pids` (this process's children) once it has ended, until
// all are gone or `until` has passed; each is reaped as soon as it ends,
// whatever the others do, since one may wait for another's end (the init of
// the tree's namespace waits until every process in it is reaped). Safe in a
// signal handler.
void reap_all_until(const pid_t* pids, int n, long until) {
    pollfd fds[kMaxPids];
    bool gone[kMaxPids] = {};
    for (int i = 0; i < n; ++i) fds[i] = {static_cast<int>(syscall(SYS_pidfd_open, pids[i], 0)), POLLIN, 0};
    for (;;) {
        int left_running = 0;
        for (int i = 0; i < n; ++i) {
            if (gone[i]) continue;
            const pid_t r = waitpid(pids[i], nullptr, WNOHANG);
            if (r == pids[i] || (r < 0 && errno != EINTR)) {
                gone[i] = true;
                if (g_child == pids[i]) g_child = 0;
                if (fds[i].fd >= 0) close(fds[i].fd);
                fds[i].fd = -1;  // poll skips it
            } else {
                ++left_running;
            }
        }
        const long left = until - now_ms();
        if (left_running == 0 || left <= 0) break;
        bool all_polled = true;
        for (int i = 0; i < n; ++i) all_polled = all_polled && (gone[i] || fds[i].fd >= 0);
        if (all_polled) {
            poll(fds, static_cast<nfds_t>(n), static_cast<int>(left));
        } else {
            timespec pause{0, 2000000};
            nanosleep(&pause, nullptr);
        }
    }
    for (int i = 0; i < n; ++i)
        if (fds[i].fd >= 0) close(fds[i].fd);
}

// The tree's namespace: not tried yet, made but without its init yet (a
// fork that failed), enclosed, or not to be had.
enum class Tree { kUntried, kNoInit, kEnclosed, kUnavailable };
Tree g_tree = Tree::kUntried;
bool g_tree_wanted = false;  // the program asked for it

bool write_proc_file(const char* path, const char* text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const size_t len = std::strlen(text);
    const bool ok = ::write(fd, text, len) == static_cast<ssize_t>(len);
    close(fd);
    return ok;
}

// The capabilities a new user namespace gives its creator, dropped: this
// program and what it starts keep the user's own rights and no more (no
// override of a file's permission bits on the user's own files).
bool drop_capabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return syscall(SYS_capset, &header, data) == 0;
}

// Makes the PID namespace that this program's next children go into.
bool new_pid_namespace() {
    if (unshare(CLONE_NEWPID) == 0) return true;
    // Root without the capability (a container) keeps root's rights over
    // other users' files only outside a user namespace: none for it.
    if (errno != EPERM || geteuid() == 0) return false;
    // Mapping the user's ids writes this process's own /proc files.
    if (prctl(PR_GET_DUMPABLE, 0L, 0L, 0L, 0L) != 1) return false;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) return false;
    char uid_map[64], gid_map[64];
    std::snprintf(uid_map, sizeof uid_map, "%u %u 1\n", uid, uid);
    std::snprintf(gid_map, sizeof gid_map, "%u %u 1\n", gid, gid);
    const bool mapped = write_proc_file("/proc/self/uid_map", uid_map) &&
                        write_proc_file("/proc/self/setgroups", "deny\n") &&
                        write_proc_file("/proc/self/gid_map", gid_map);
    if (!drop_capabilities() || !mapped) {
        // A user namespace without the user's ids cannot be left again, and
        // in it nothing could be created: end before anything runs there.
        restore_terminal();
        static const char kLine[] = "The process tree could not be set up: user namespace without the user's ids.\n";
        [[maybe_unused]] ssize_t n = ::write(2, kLine, sizeof kLine - 1);
        _exit(2);
    }
    return true;
}

// The namespace's init. It holds nothing of the owner's, reaps the orphans
// the namespace gives it, and ends on SIGTERM after the grace, or with the
// owner.
[[noreturn]] void run_reaper(int owner_alive) {
    prctl(PR_SET_PDEATHSIG, static_cast<long>(SIGKILL), 0L, 0L, 0L);
    // The owner ended before the line above: its end is the pipe's.
    pollfd alive{owner_alive, POLLIN, 0};
    if (owner_alive >= 0 && poll(&alive, 1, 0) != 0) _exit(0);
    close_range(0, ~0U, 0);
    prctl(PR_SET_NAME, reinterpret_cast<unsigned long>("tree-reaper"), 0L, 0L, 0L);
    // Out of the job's process group: it never touches the terminal, and a
    // namespace's init takes no stop, so a stop of the job (Ctrl-Z) must
    // neither reach nor wait for it. It ends with the owner all the same.
    setpgid(0, 0);
    // Every signal stays blocked (as the owner forked it); the two it acts
    // on are taken with sigwaitinfo.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGTERM);
    sigaddset(&wanted, SIGCHLD);
    for (;;) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        siginfo_t info{};
        if (sigwaitinfo(&wanted, &info) == SIGTERM) break;
    }
    // The whole namespace (never this init itself), stopped ones too.
    kill(-1, SIGTERM);
    kill(-1, SIGCONT);
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    const long until = now_ms() + kGraceMs;
    while (kill(-1, 0) == 0 && now_ms() < until) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        // Another's child ends unseen here: look again a little later.
        const timespec step{0, 5000000};
        sigtimedwait(&child, nullptr, &step);
    }
    _exit(0);
}

}  // namespace

void enclose_tree_at_first_child() { g_tree_wanted = true; }

bool enclose_tree() {
    if (!g_tree_wanted || !kEnclosesTree) return false;
    if (g_tree == Tree::kUntried) g_tree = new_pid_namespace() ? Tree::kNoInit : Tree::kUnavailable;
    if (g_tree != Tree::kNoInit) return g_tree == Tree::kEnclosed;
    // The first child in the namespace is its init.
    int alive[2] = {-1, -1};
    if (pipe2(alive, O_CLOEXEC) != 0) alive[0] = alive[1] = -1;
    // Signals wait until the reaper has put its own handling in place: none
    // of this program's handlers may run in it.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, &before);
    const pid_t reaper = fork();
    if (reaper == 0) run_reaper(alive[0]);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (alive[0] >= 0) close(alive[0]);
    // The write end stays open as long as this program runs.
    if (reaper < 0) {
        if (alive[1] >= 0) close(alive[1]);
        return false;
    }
    g_tree = Tree::kEnclosed;
    return true;
}

void adopt_orphans() {
    if (prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L) == 0) g_adopting = true;
}

void die_with_parent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, static_cast<long>(SIGKILL), 0L, 0L, 0L);
    // The parent ended before the line above: nobody is left to wait for us.
    // A parent outside the tree's namespace has no number in it (0).
    const pid_t now = getppid();
    if (now != parent && now != 0) _exit(127);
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
        reap_all_until(pids, n, gentle ? grace_end : give_up);
    }
    errno = saved_errno;
}

}  // namespace con
