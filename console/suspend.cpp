#include "console/suspend.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/signals.h"
#include "console/terminal.h"

namespace con {

namespace {

constexpr int kCtrlZ = 26;
// How long the first program waits for the rest of the group to stop before
// it hands the terminal back: far more than a stop takes, and short enough
// for a process that never stops (one that ignores SIGTSTP).
constexpr long kGroupStopWaitMs = 1000;

volatile sig_atomic_t g_owner = 0;
Segment* volatile g_seg = nullptr;
bool g_ctrl_z_is_key = false;
volatile sig_atomic_t g_in_stop = 0;

long now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

bool sigtstp_ignored() {
    struct sigaction old {};
    return sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

// The group leads its session: nothing above it has job control, and the
// system discards a stop of an orphaned group. In the tree's process id
// namespace a group led from outside it has no number (0): it leads none.
bool group_leads_session() {
    const pid_t group = getpgrp();
    return group != 0 && group == getsid(0);
}

// The state letter and process group of a process, from /proc/PID/stat.
// False when it is gone or cannot be read.
bool read_stat(int proc, const char* pid, char* state, long* pgrp) {
    char path[40];
    const std::size_t len = strnlen(pid, 24);
    std::memcpy(path, pid, len);
    std::memcpy(path + len, "/stat", sizeof "/stat");
    const int fd = openat(proc, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[512];
    ssize_t got;
    while ((got = read(fd, buf, sizeof buf - 1)) < 0 && errno == EINTR) {
    }
    close(fd);
    if (got <= 0) return false;
    buf[got] = '\0';
    // "PID (NAME) S PPID PGRP ...": the name may hold anything, up to the last ')'.
    const char* p = std::strrchr(buf, ')');
    if (p == nullptr || p[1] != ' ') return false;
    p += 2;
    *state = *p;
    int field = 0;  // 0: state, 1: parent, 2: group
    for (; *p != '\0' && field < 2; ++p)
        if (*p == ' ') ++field;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
    *pgrp = value;
    return field == 2;
}

// True when every process of this process group but this one has stopped
// (or ended). Async-signal-safe: reads /proc with open and getdents64.
bool rest_of_group_stopped() {
    const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return true;  // nothing to tell by: do not wait
    const long group = getpgrp();
    const pid_t self = getpid();
    bool stopped = true;
    alignas(dirent64) char buf[4096];
    for (;;) {
        const ssize_t got = getdents64(proc, buf, sizeof buf);
        if (got <= 0) break;
        for (ssize_t off = 0; off < got && stopped;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buf + off);
            off += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] < '0' || name[0] > '9') continue;
            long pid = 0;
            for (const char* c = name; *c >= '0' && *c <= '9'; ++c) pid = pid * 10 + (*c - '0');
            if (pid == self) continue;
            char state = 0;
            long pgrp = 0;
            if (!read_stat(proc, name, &state, &pgrp) || pgrp != group) continue;
            // Stopped, traced, a zombie or dead.
            if (std::strchr("TtZXx", state) == nullptr) stopped = false;
        }
        if (!stopped) break;
    }
    close(proc);
    return stopped;
}

void wait_for_rest_of_group() {
    const long until = now_ms() + kGroupStopWaitMs;
    while (!rest_of_group_stopped() && now_ms() < until) {
        timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
    }
}

// The stop of the whole group, which the first program has under way, the
// terminal sent or another program of the group passed on; not one sent to
// this program alone. A sender outside this process id namespace has no
// number here (0): the first program's stop of the tree says so in the
// segment.
bool stop_of_group(const siginfo_t* info) {
    if (info == nullptr || info->si_code == SI_KERNEL) return true;
    if (g_seg != nullptr && g_seg->tree_stopping) return true;
    if (info->si_pid <= 0) return false;
    return getpgid(info->si_pid) == getpgrp();
}

// Stops this process with SIGTSTP's default action; returns once continued
// (or at once, where the system discards the stop).
void stop_here() {
    signal(SIGTSTP, SIG_DFL);
    // The handler runs with SIGTSTP blocked: unblocked, the pending one (or
    // the raise) stops us now, instead of waiting for the handler put back.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
}

void on_stop(int, siginfo_t* info, void*);

void install_handler() {
    struct sigaction sa {};
    sa.sa_sigaction = on_stop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(SIGTSTP, &sa, nullptr);
}

void on_stop(int, siginfo_t* info, void*) {
    const int saved_errno = errno;
    g_in_stop = 1;
    if (g_owner) {
        if (g_seg != nullptr) g_seg->tree_stopping = 1;
        kill(0, SIGTSTP);  // our own stays pending while this handler runs
        // Nothing of the tree may draw once the terminal is handed back.
        if (!group_leads_session()) wait_for_rest_of_group();
        const int fd = restore_fd();
        termios resume{};
        const bool have_resume = fd >= 0 && tcgetattr(fd, &resume) == 0;
        hand_back_terminal_now();
        stop_here();
        // Continued, or the stop was discarded.
        if (have_resume) tcsetattr(fd, TCSADRAIN, &resume);
        if (g_seg != nullptr) g_seg->tree_stopping = 0;
        kill(0, SIGCONT);
    } else {
        // Sent to this program alone: the whole tree stops.
        if (!stop_of_group(info)) kill(0, SIGTSTP);
        stop_here();
    }
    g_in_stop = 0;
    request_redraw();
    install_handler();
    errno = saved_errno;
}

}  // namespace

void set_tree_owner(bool owner, Segment* seg) {
    g_owner = owner ? 1 : 0;
    g_seg = seg;
}

void install_stop_handler() {
    if (!sigtstp_ignored()) install_handler();
}

bool stop_in_progress() { return g_in_stop != 0; }

void set_ctrl_z_is_key(bool on) { g_ctrl_z_is_key = on; }

bool take_suspend_keys(std::vector<int>& keys) {
    if (g_ctrl_z_is_key) return false;
    const auto end = std::remove(keys.begin(), keys.end(), kCtrlZ);
    const bool found = end != keys.end();
    keys.erase(end, keys.end());
    return found;
}

void suspend_tree(Segment& seg) {
    if (sigtstp_ignored() || group_leads_session()) return;
    terminal_flush(seg);
    kill(0, SIGTSTP);
}

}  // namespace con
