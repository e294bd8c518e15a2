// A host program that is none of ours and does not want to end: it ignores
// the terminating signals, and leaves behind a daemon (in a session of its
// own, its parent gone) that ignores them too. Prints "STUBBORN READY" once
// both run, then waits for ever.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

namespace {

void ignore_endings() {
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) signal(sig, SIG_IGN);
}

}  // namespace

int main() {
    ignore_endings();
    int ready[2];
    if (pipe(ready) != 0) return 1;
    const pid_t middle = fork();
    if (middle < 0) return 1;
    if (middle == 0) {
        setsid();
        if (fork() != 0) _exit(0);  // the daemon's parent leaves
        close(ready[0]);
        [[maybe_unused]] ssize_t n = write(ready[1], "x", 1);
        close(ready[1]);
        for (;;) pause();
    }
    close(ready[1]);
    char c;
    if (read(ready[0], &c, 1) != 1) return 1;
    std::printf("STUBBORN READY\r\n");
    std::fflush(stdout);
    for (;;) pause();
}
