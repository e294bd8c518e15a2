/*
 * Reads the process tree from /proc and watches processes end through pidfds. descendants() walks
 * down from a root, and job_descendants() filters that list. The listing is not atomic: processes
 * can start or end while it is read. EndWatch opens its descriptors in the constructor, so the
 * processes must still be the intended ones at that moment.
 */
#include "harness/process_watch.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace harness {

namespace {

std::vector<pid_t> children_of(pid_t pid) {
    std::vector<pid_t> out;
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    // The kernel lists children per thread, so the lists of all threads are joined. With the error
    // code, a process that is already gone gives an empty list instead of an exception.
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(task.path() / "children");
        pid_t child = 0;
        while (in >> child) out.push_back(child);
    }
    return out;
}

std::string name_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// Whether `pid` is process 1 of a process id namespace: the last number of
// its NSpid line, its number in its own namespace.
bool namespace_init(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("NSpid:", 0) == 0) return line.substr(line.find_last_of(" \t") + 1) == "1";
    return false;
}

bool ended(int fd) {
    pollfd p{fd, POLLIN, 0};
    // With a timeout of 0 the poll only asks and does not wait.
    return poll(&p, 1, 0) > 0;
}

}  // namespace

std::vector<Descendant> descendants(pid_t root) {
    std::vector<Descendant> out;
    std::vector<pid_t> parents{root};
    // The list grows while it is walked, which gives breadth-first order; an index stays valid
    // when push_back moves the elements.
    for (size_t i = 0; i < parents.size(); ++i)
        for (pid_t child : children_of(parents[i])) {
            out.push_back({child, parents[i], name_of(child)});
            parents.push_back(child);
        }
    return out;
}

std::vector<Descendant> job_descendants(pid_t root) {
    std::vector<Descendant> out = descendants(root);
    // Only the init's own entry goes; its children stay in the list and still name it as their
    // parent.
    std::erase_if(out, [](const Descendant& p) { return namespace_init(p.pid); });
    return out;
}

char process_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // "PID (NAME) S ...": the name may hold anything, up to the last ')'.
    const size_t close = stat.rfind(')');
    // The letter stands two past the ')': in "42 (a) b) S 1" the last ')' is the one after b, and
    // S follows the space.
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '\0';
}

EndWatch::EndWatch(const std::vector<pid_t>& pids) : pids_(pids) {
    // A failed open is kept as -1, so fds_[i] keeps belonging to pids_[i].
    for (pid_t pid : pids_) fds_.push_back(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
}

EndWatch::~EndWatch() {
    for (int fd : fds_)
        if (fd >= 0) close(fd);
}

bool EndWatch::all_ended(int deadline_ms) {
    // One deadline covers the whole list: time spent on one process is taken from what is left for
    // the next.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline_ms);
    for (size_t i = 0; i < fds_.size(); ++i) {
        if (fds_[i] < 0) continue;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            pollfd p{fds_[i], POLLIN, 0};
            // The time is held at 0 or above because poll takes a negative timeout as no limit. An
            // interrupted poll goes round again with the remaining time.
            const int n = poll(&p, 1, static_cast<int>(left > 0 ? left : 0));
            if (n > 0) break;
            if (n == 0) return false;
        }
    }
    return true;
}

std::vector<pid_t> EndWatch::running() const {
    std::vector<pid_t> out;
    for (size_t i = 0; i < fds_.size(); ++i)
        if (fds_[i] >= 0 && !ended(fds_[i])) out.push_back(pids_[i]);
    return out;
}

}  // namespace harness
