// stdin_null PROGRAM [ARG...]: runs PROGRAM with standard input on
// /dev/null and the rest as it is, as a script or cron starts a program
// whose output still goes to a terminal.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: stdin_null PROGRAM [ARG...]\n");
        return 2;
    }
    const int fd = open("/dev/null", O_RDONLY);
    if (fd < 0 || dup2(fd, 0) < 0) return 127;
    if (fd != 0) close(fd);
    execv(argv[1], argv + 1);
    return 127;
}
