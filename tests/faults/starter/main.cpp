// starter job|plain PROGRAM [ARG...]: stands in for what starts a tree on a
// terminal and stays while it runs: an interactive shell with job control
// ("job": PROGRAM leads a process group of its own, the terminal's
// foreground group) or a script without it ("plain": PROGRAM stays in the
// starter's group, so it leads neither a group nor a session).
//
// Signals sent to the starter are not passed on. When PROGRAM ends, the
// starter writes "[ended N]" (its exit code, 128 + n after signal n) on a
// line of its own and stays until it is killed, so that the terminal's
// session outlives PROGRAM and its end sends nothing to the processes left.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "job") != 0 && std::strcmp(argv[1], "plain") != 0)) {
        std::fprintf(stderr, "usage: starter job|plain PROGRAM [ARG...]\n");
        return 2;
    }
    const bool job = std::strcmp(argv[1], "job") == 0;
    signal(SIGTTOU, SIG_IGN);  // tcsetpgrp from the background, as shells do
    const pid_t pid = fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        if (job) {
            setpgid(0, 0);
            tcsetpgrp(0, getpgrp());
        }
        signal(SIGTTOU, SIG_DFL);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    if (job) {
        setpgid(pid, pid);
        tcsetpgrp(0, pid);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 127;
    if (job) tcsetpgrp(0, getpgrp());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("\r\n[ended %d]\r\n", code);
    std::fflush(stdout);
    for (;;) pause();
}
