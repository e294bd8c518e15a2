// The processes below a test and their end: a snapshot of the descendants
// of a process, and a watch that tells, with a deadline, when every one of
// them has ended (through pidfds, so a number taken by another process
// later is never mistaken for one of them).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace harness {

struct Descendant {
    pid_t pid;
    pid_t parent;
    std::string name;  // the kernel's short name (comm), such as "doscmd"
};

// Every descendant of `root` as the kernel lists them now, parents first.
std::vector<Descendant> descendants(pid_t root);

// The descendants of `root` that are programs of the job it runs: all but
// the init of the tree's process id namespace, where the tree has one (it
// takes no stop and runs no program of the tree). The init is known as
// process 1 of its namespace, not by its name, which it takes only once it
// runs.
std::vector<Descendant> job_descendants(pid_t root);

// The kernel's state letter of a process ('T' stopped, 'S' sleeping ...),
// 0 when it is gone.
char process_state(pid_t pid);

class EndWatch {
public:
    explicit EndWatch(const std::vector<pid_t>& pids);
    ~EndWatch();
    EndWatch(const EndWatch&) = delete;
    EndWatch& operator=(const EndWatch&) = delete;

    // True once every watched process has ended; false at the deadline.
    bool all_ended(int deadline_ms);
    // The watched processes that have not ended yet.
    std::vector<pid_t> running() const;

private:
    std::vector<pid_t> pids_;
    std::vector<int> fds_;  // -1: it had ended before the watch began
};

}  // namespace harness
