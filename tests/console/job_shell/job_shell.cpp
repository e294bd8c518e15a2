// job_shell PROGRAM [ARG...]: stands in for an interactive shell with job
// control on the terminal that is its standard input. It starts PROGRAM in a
// process group of its own as the terminal's foreground group, as a shell
// does, so that SIGTSTP really stops it: a program in an orphaned group,
// such as a session leader's, is never stopped by it.
//
// SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGQUIT and SIGINT sent to job_shell go
// on to the program's group; before SIGCONT it hands the program the
// terminal again (as "fg" does). When the program stops, job_shell takes the
// terminal back without touching its settings and writes "[stopped]" on a
// line of its own. It ends with the program's exit code, 128 + n after
// signal n.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

volatile pid_t g_child = 0;

void forward(int sig) {
    const int saved = errno;
    if (g_child > 0) {
        if (sig == SIGCONT) tcsetpgrp(0, g_child);
        kill(-g_child, sig);
    }
    errno = saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: job_shell PROGRAM [ARG...]\n");
        return 2;
    }
    signal(SIGTTOU, SIG_IGN);  // tcsetpgrp from the background, as shells do
    const pid_t pid = fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        setpgid(0, 0);
        tcsetpgrp(0, getpgrp());
        signal(SIGTTOU, SIG_DFL);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    setpgid(pid, pid);
    tcsetpgrp(0, pid);
    g_child = pid;

    struct sigaction sa {};
    sa.sa_handler = forward;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGQUIT, SIGINT}) sigaction(sig, &sa, nullptr);

    for (;;) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WUNTRACED);
        if (got < 0) {
            if (errno == EINTR) continue;
            return 127;
        }
        if (WIFSTOPPED(status)) {
            tcsetpgrp(0, getpgrp());
            static const char kStopped[] = "\r\n[stopped]\r\n";
            [[maybe_unused]] ssize_t n = write(1, kStopped, sizeof kStopped - 1);
            continue;
        }
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    }
}
