/*
 * Runs a program on a pseudo-terminal and counts what it sends. The constructor opens the master
 * side, sets the size and forks; the child makes the slave side its controlling terminal and its
 * three standard files. From then on the caller alternates between sending keys or signals and
 * settle(), which drains the output of one step. wait_exit() goes on draining until the child is
 * reaped, and the destructor kills a child that was not.
 */
#include "bench/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

int elapsed_ms(Clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

}  // namespace

PtyProcess::PtyProcess(const ChildSpec& spec) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const char* slave_name = ::ptsname(master_);
    if (!slave_name) throw std::runtime_error("no pseudo-terminal name");
    // ptsname returns a buffer that a later call may overwrite, so the name is copied.
    const std::string slave_path = slave_name;
    winsize ws{};
    // Set before the fork, so the program finds the right size from its first query on.
    ws.ws_row = 25;
    ws.ws_col = 80;
    ::ioctl(master_, TIOCSWINSZ, &ws);

    auto extra = spec.env;
    extra.emplace_back("TERM", "xterm-256color");
    extra.emplace_back("LANG", "C.UTF-8");
    extra.emplace_back("LC_ALL", "C.UTF-8");
    std::vector<std::string> env = child_environment(extra);
    std::vector<char*> argv, envp;
    for (const auto& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::setsid();
        // A terminal can only become the controlling one of a session leader that has none yet,
        // hence setsid before this and TIOCSCTTY after it.
        const int slave = ::open(slave_path.c_str(), O_RDWR);
        if (slave < 0) _exit(126);
        ::ioctl(slave, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
        // A slave numbered 0 to 2 is itself one of the standard files and must stay open.
        if (slave > 2) ::close(slave);
        if (!spec.cwd.empty() && ::chdir(spec.cwd.c_str()) != 0) _exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

PtyProcess::~PtyProcess() {
    // Once wait_exit() has reaped the child, its pid may belong to another process, so `ended_`
    // guards the kill.
    if (!ended_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
}

bool PtyProcess::read_some(int timeout_ms, std::size_t& count) {
    pollfd p{master_, POLLIN, 0};
    const int n = ::poll(&p, 1, timeout_ms);
    if (n <= 0) return false;
    char buf[65536];
    const ssize_t got = ::read(master_, buf, sizeof buf);
    if (got <= 0) return false;  // the program closed the terminal
    count += static_cast<std::size_t>(got);
    return true;
}

std::size_t PtyProcess::settle() {
    std::size_t count = 0;
    const Clock::time_point start = Clock::now();
    // The first byte, then more until the terminal stays quiet.
    while (count == 0 && elapsed_ms(start) < kDeadlineMs) {
        // The wait for the first byte may use up all the time that is left before the deadline.
        if (!read_some(kDeadlineMs - elapsed_ms(start), count)) break;
    }
    while (count > 0 && elapsed_ms(start) < kDeadlineMs) {
        // Each arrival starts the quiet time anew: output at 40 ms and at 100 ms ends the step at
        // about 250 ms.
        if (!read_some(kQuietMs, count)) break;
    }
    return count;
}

void PtyProcess::send(std::string_view keys) {
    while (!keys.empty()) {
        const ssize_t n = ::write(master_, keys.data(), keys.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        keys.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PtyProcess::signal(int sig) { ::kill(pid_, sig); }

int PtyProcess::wait_exit() {
    const Clock::time_point start = Clock::now();
    std::size_t ignored = 0;
    // Looks for the end without blocking and drains for up to 50 ms in between. At the deadline
    // the child is left running for the destructor to end.
    while (elapsed_ms(start) < kDeadlineMs) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ended_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        read_some(50, ignored);  // keeps the program from blocking on a full terminal
    }
    return -1;
}

}  // namespace bench
