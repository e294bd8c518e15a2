// redirect IN OUT FILE PROGRAM [ARG...]: runs PROGRAM as a pipeline, a
// redirection or cron would, with
//   IN   tty   standard input as it is (the terminal of a pseudo-terminal test)
//        null  /dev/null
//        pipe  a pipe that holds keys, which a program that read them would
//              take, left open until the program ends
//   OUT  pipe  a pipe, whose bytes redirect copies into FILE
//        file  FILE itself
//        null  /dev/null (FILE is not used)
// and the rest as it is, less DOSCON_CON (the harness's console, which no
// user has). It ends with the program's exit status, 128 + n after signal n.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "hostfs/write_all.h"

using hostfs::write_all;

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: redirect tty|null|pipe pipe|file|null FILE PROGRAM [ARG...]\n");
        return 2;
    }
    const char* in = argv[1];
    const char* out = argv[2];
    const char* file = argv[3];
    int keys[2] = {-1, -1}, output[2] = {-1, -1};
    // The keys are in the pipe before the program starts: it may end
    // before it would have read them, and a write then would fail.
    static const char kKeys[] = "x\n\x1b[6~\x1b\n";
    if (std::strcmp(in, "pipe") == 0 && (pipe(keys) != 0 || !write_all(keys[1], kKeys, sizeof kKeys - 1)))
        return 127;
    if (std::strcmp(out, "pipe") == 0 && pipe(output) != 0) return 127;
    unsetenv("DOSCON_CON");

    const pid_t pid = fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        if (std::strcmp(in, "null") == 0) keys[0] = open("/dev/null", O_RDONLY);
        if (std::strcmp(out, "null") == 0) output[1] = open("/dev/null", O_WRONLY);
        if (std::strcmp(out, "file") == 0) output[1] = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (std::strcmp(in, "tty") != 0 && (keys[0] < 0 || dup2(keys[0], 0) < 0)) _exit(127);
        if (output[1] < 0 || dup2(output[1], 1) < 0) _exit(127);
        for (int fd : {keys[0], keys[1], output[0], output[1]})
            if (fd > 2) close(fd);
        execv(argv[4], argv + 4);
        _exit(127);
    }
    if (keys[0] >= 0) close(keys[0]);
    if (output[0] >= 0) {
        close(output[1]);
        const int copy = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char buf[4096];
        ssize_t n;
        while ((n = read(output[0], buf, sizeof buf)) > 0)
            if (copy < 0 || !write_all(copy, buf, static_cast<size_t>(n))) return 127;
        if (copy >= 0) close(copy);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 127;
    if (keys[1] >= 0) close(keys[1]);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 127;
}
