/*
 * Polls a child until it has written enough, its time is up or it has ended, then signals and
 * reaps it. The polling never reaps, so the pid stays taken until wait_for_exit and the signal
 * cannot reach a stranger.
 */
#include "kill_moment.h"

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>

#include "harness/child_process.h"

namespace faults {
namespace {

bool ended(pid_t pid) {
    siginfo_t info{};
    // While the child runs, WNOHANG returns 0 and leaves si_pid at 0; WNOWAIT keeps the exit
    // status for wait_for_exit.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

}  // namespace

long long written(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return -1;
}

int kill_when_written(pid_t pid, long long bytes, int sig) {
    while (!ended(pid)) {
        const long long n = written(pid);
        // With `bytes` 0 the first reading already ends the loop; with LLONG_MAX the child
        // normally runs to its end.
        if (n < 0 || n >= bytes) break;
        sched_yield();
    }
    kill(pid, sig);
    return harness::wait_for_exit(pid);
}

int kill_after(pid_t pid, long long microseconds, int sig) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    while (std::chrono::steady_clock::now() < until && !ended(pid)) {
    }
    kill(pid, sig);
    return harness::wait_for_exit(pid);
}

}  // namespace faults
