#include "console/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <initializer_list>

#include "console/handback.h"
#include "console/process_tree.h"
#include "console/suspend.h"
#include "hostfs/new_file.h"

namespace con {

namespace {

volatile sig_atomic_t g_break = 0;
volatile sig_atomic_t g_redraw = 0;
int g_pipe[2] = {-1, -1};

// Terminal restore data, read by the handlers.
volatile sig_atomic_t g_restore_armed = 0;
int g_tty_fd = -1;
termios g_saved{};
termios g_raw{};


void wake() {
    if (g_pipe[1] >= 0) {
        int saved_errno = errno;
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &c, 1);
        errno = saved_errno;
    }
}

void restore_terminal_now() {
    if (!g_restore_armed) return;
    char bytes[64];
    const std::size_t len = handback_bytes(bytes, sizeof bytes);
    [[maybe_unused]] ssize_t n = ::write(g_tty_fd, bytes, len);
    tcsetattr(g_tty_fd, TCSADRAIN, &g_saved);
}

// Set while a child program has the terminal with its signals on.
volatile sig_atomic_t g_child_has_terminal = 0;

// A SIGINT that the terminal sent while a child has it is the child's
// Ctrl-C: the child's end tells this program of the break.
void on_interrupt(int, siginfo_t* info, void*) {
    if (g_child_has_terminal && info != nullptr && info->si_code == SI_KERNEL) return;
    g_break = 1;
    wake();
}

void on_redraw(int sig) {
    // After a stop of ours the stop handler puts back the settings the
    // terminal had; after any other (SIGSTOP) the raw ones, unless a child
    // has the terminal (its own settings stay).
    if (sig == SIGCONT && g_restore_armed && !stop_in_progress() && !g_child_has_terminal) {
        int saved_errno = errno;
        tcsetattr(g_tty_fd, TCSADRAIN, &g_raw);
        errno = saved_errno;
    }
    g_redraw = 1;
    wake();
}

// The program's end by a signal: its named temporary files removed, then
// every program it started ended, so that none of them runs, draws or reads
// keys once the terminal is handed back.
void on_fatal(int sig) {
    hostfs::remove_temporaries();
    end_descendants();
    restore_terminal_now();
    signal(sig, SIG_DFL);
    raise(sig);
}

// The signals that end a program by default: those it always takes over,
// and the rest, taken over only where nothing else has claimed them (a
// profiler's SIGPROF).
constexpr int kEndingClaimed[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                                  SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU};
constexpr int kEndingIfDefault[] = {SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR, SIGSTKFLT};

// Installs `fn` for `sig`, with `blocked` held back while it runs, unless the
// signal is ignored: a program started under nohup, or in the background,
// keeps ignoring what its parent ignored. With `only_default`, a handler that
// someone installed before stays.
void handle(int sig, void (*fn)(int), int flags, const sigset_t& blocked,
            bool only_default = false) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 &&
        (old.sa_handler == SIG_IGN || (only_default && old.sa_handler != SIG_DFL)))
        return;
    struct sigaction sa {};
    sa.sa_handler = fn;
    sa.sa_mask = blocked;
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

// The signals that end a program, each held back while the handler of
// another runs, so the tree is ended once.
sigset_t ending_mask() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : kEndingClaimed) sigaddset(&ending, sig);
    for (int sig : kEndingIfDefault) sigaddset(&ending, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&ending, sig);
    return ending;
}

// The handlers of the signals that end a program (SIGINT aside).
void handle_endings(const sigset_t& ending) {
    for (int sig : kEndingClaimed) handle(sig, on_fatal, static_cast<int>(SA_RESETHAND), ending);
    // A write past the file-size limit fails as a write error (a full disk)
    // instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        handle(sig, on_fatal, static_cast<int>(SA_RESETHAND | SA_NODEFER), ending);
    // The rest only where nothing else has claimed them (a library's
    // real-time signal, too).
    for (int sig : kEndingIfDefault)
        handle(sig, on_fatal, static_cast<int>(SA_RESETHAND), ending, true);
    for (int sig : {SIGSYS, SIGTRAP})
        handle(sig, on_fatal, static_cast<int>(SA_RESETHAND | SA_NODEFER), ending, true);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        handle(sig, on_fatal, static_cast<int>(SA_RESETHAND), ending, true);
}

}  // namespace

void install_signal_handlers() {
    if (g_pipe[0] < 0) {
        if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
    }
    sigset_t none;
    sigemptyset(&none);
    // Without SA_RESTART, so a wait returns and notices.
    struct sigaction old {};
    if (sigaction(SIGINT, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
        struct sigaction sa {};
        sa.sa_sigaction = on_interrupt;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO;
        sigaction(SIGINT, &sa, nullptr);
    }
    handle(SIGWINCH, on_redraw, 0, none);
    handle(SIGCONT, on_redraw, 0, none);
    install_stop_handler();
    handle_endings(ending_mask());
    // Children's ends are waited for: an ignored SIGCHLD inherited from the
    // starter would have the kernel reap them unseen.
    signal(SIGCHLD, SIG_DFL);
}

void install_ending_handlers() {
    const sigset_t ending = ending_mask();
    handle(SIGINT, on_fatal, static_cast<int>(SA_RESETHAND), ending);
    handle_endings(ending);
}

void set_terminal_restore(int fd, const termios& saved, const termios& raw) {
    g_restore_armed = 0;
    g_tty_fd = fd;
    g_saved = saved;
    g_raw = raw;
    g_restore_armed = 1;
}

void restore_terminal() {
    restore_terminal_now();
    g_restore_armed = 0;
}

int restore_fd() { return g_restore_armed ? g_tty_fd : -1; }

void hand_back_terminal_now() { restore_terminal_now(); }

void request_redraw() {
    g_redraw = 1;
    wake();
}

int wake_fd() { return g_pipe[0]; }

void drain_wake() {
    if (g_pipe[0] < 0) return;
    char buf[64];
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
}

void set_child_has_terminal(bool has) { g_child_has_terminal = has ? 1 : 0; }

void set_break() { g_break = 1; }
bool break_flag() { return g_break != 0; }
void clear_break() { g_break = 0; }

bool take_redraw() {
    if (!g_redraw) return false;
    g_redraw = 0;
    return true;
}

}  // namespace con
