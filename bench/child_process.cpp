/*
 * Runs one program to its end and measures it. The argument and environment arrays and the watch
 * on the mark file are set up before the fork; the child then only redirects its files, changes
 * directory and calls execve. The parent waits for the mark, if one is wanted, then reaps the
 * child with wait4, which also yields its CPU time and memory. A pipe that closes on exec tells a
 * program that could not be started from one that ran and failed. Two lookups find programs beside
 * this one or on PATH.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Seconds and microseconds are joined to milliseconds: 1 s and 250000 us give 1000 + 250 = 1250
// ms.
double cpu_ms_of(const rusage& ru) {
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

// Folds a wait status into one number as shells do: exit code 3 stays 3, an end by SIGKILL (9)
// becomes 137.
int status_code(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Runs in the forked child, so a failure leaves through _exit: throwing or exit() would run the
// parent's code and flush its copied stdio buffers. The copy made by dup2 does not inherit
// O_CLOEXEC and so survives the exec.
void redirect(const std::string& path, int fd, int flags) {
    int f = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (f < 0 || ::dup2(f, fd) < 0) _exit(126);
    ::close(f);
}

// Watches `path` for its first close after a write; -1 when there is none to watch.
int watch_mark(const std::string& path) {
    if (path.empty()) return -1;
    // inotify can only watch a path that exists, so the file is created first. It is closed again
    // before the watch is added, or this close would count as the mark.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    int in = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (in < 0) throw std::runtime_error("inotify: " + std::string(std::strerror(errno)));
    if (inotify_add_watch(in, path.c_str(), IN_CLOSE_WRITE) < 0) {
        ::close(in);
        throw std::runtime_error("cannot watch " + path);
    }
    return in;
}

}  // namespace

std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        if (entry.starts_with("DOSCON_")) continue;
        bool replaced = false;
        // The "=" is part of the comparison, so replacing LANG leaves LANGUAGE alone.
        for (const auto& [name, value] : extra)
            if (entry.starts_with(name + "=")) replaced = true;
        if (!replaced) env.emplace_back(entry);
    }
    // Standard output on /dev/null counts as the screen, as in the tests'
    // harness: the checker runs as on a terminal instead of writing its
    // pages there as text.
    bool con_given = false;
    for (const auto& [name, value] : extra) con_given = con_given || name == "DOSCON_CON";
    if (!con_given) env.emplace_back("DOSCON_CON=/dev/null");
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

ChildCost run_child(const ChildSpec& spec) {
    std::vector<std::string> env = child_environment(spec.env);
    std::vector<char*> argv, envp;
    // The arrays only point into spec.argv and `env`, which must stay unchanged until the execve.
    for (const auto& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // Set up before the fork, so that even a very early write is seen.
    const int mark = watch_mark(spec.mark_file);
    int report[2];  // the child's exec error, if any
    // A successful exec closes the child's write end and the read below finds nothing; a failed
    // one leaves its errno in the pipe.
    if (::pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    ChildCost cost;
    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        redirect(spec.in, 0, O_RDONLY);
        redirect(spec.out, 1, O_WRONLY | O_CREAT | O_TRUNC);
        redirect(spec.err, 2, O_WRONLY | O_CREAT | O_TRUNC);
        if (!spec.cwd.empty() && ::chdir(spec.cwd.c_str()) != 0) _exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        int err = errno;
        ssize_t ignored = ::write(report[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    ::close(report[1]);

    if (mark >= 0) {
        // A pidfd becomes readable when the process ends, which stops the wait for a mark that
        // never came.
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        pollfd fds[2] = {{mark, POLLIN, 0}, {pidfd, POLLIN, 0}};
        while (cost.mark_ms < 0) {
            if (::poll(fds, pidfd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) break;
            // The mark is looked at first, so a program that writes it and ends before poll
            // returns still gets its time.
            if (fds[0].revents & POLLIN) cost.mark_ms = ms_since(start);
            else if (fds[1].revents & POLLIN) break;  // ended without a snapshot
        }
        if (pidfd >= 0) ::close(pidfd);
        ::close(mark);
    }

    int status = 0;
    rusage ru{};
    while (::wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    cost.wall_ms = ms_since(start);
    cost.cpu_ms = cpu_ms_of(ru);
    cost.max_rss_kb = ru.ru_maxrss;
    cost.status = status_code(status);

    int err = 0;
    // The parent's write end has to be closed by now, or this read would never see the end of the
    // pipe. A failed redirect or chdir sends nothing here and shows up as status 126.
    const bool failed = ::read(report[0], &err, sizeof err) == static_cast<ssize_t>(sizeof err);
    ::close(report[0]);
    if (failed) throw std::runtime_error("cannot run " + spec.argv[0] + ": " + std::strerror(err));
    return cost;
}

std::string built_program(const std::string& name) {
    std::error_code ec;
    // The link names the running binary whatever the working directory or argv[0] is.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot find the benchmark's own path");
    return (self.parent_path() / name).string();
}

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        // For the last directory `colon` is npos, and substr then takes all that is left.
        const std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace bench
