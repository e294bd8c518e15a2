// A host program that leaves the four kinds of grandchildren a shell script
// leaves: `sleep 1001 &` (a child in the background), `(sleep 1002 &)` (an
// orphan whose parent has gone), `setsid sleep 1003 &` (a session of its
// own) and `sleep 1004` (a child it waits for). Prints "GRANDCHILDREN READY"
// once all four run sleep, then waits for the last.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Starts /bin/sleep with `seconds` in a child, which `before` prepares
// first; returns once the child runs sleep (its descriptor closed on exec
// reports that), or -1.
pid_t start_sleep(const char* seconds, void (*before)()) {
    int exec_done[2];
    if (pipe2(exec_done, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(exec_done[0]);
        if (before != nullptr) before();
        execl("/bin/sleep", "sleep", seconds, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(exec_done[1]);
    char c;
    while (read(exec_done[0], &c, 1) > 0) {
    }
    close(exec_done[0]);
    return pid;
}

void own_session() { setsid(); }

// A subshell that starts sleep in the background and leaves.
void start_orphan() {
    const pid_t sub = fork();
    if (sub == 0) {
        start_sleep("1002", nullptr);
        _exit(0);
    }
    waitpid(sub, nullptr, 0);
}

}  // namespace

int main() {
    if (start_sleep("1001", nullptr) < 0) return 1;
    start_orphan();
    if (start_sleep("1003", own_session) < 0) return 1;
    const pid_t last = start_sleep("1004", nullptr);
    if (last < 0) return 1;
    std::printf("GRANDCHILDREN READY\r\n");
    std::fflush(stdout);
    waitpid(last, nullptr, 0);
    return 0;
}
