// fsize_limit [--default-sigxfsz] BYTES PROGRAM [ARG...]: runs PROGRAM with
// files limited to BYTES (RLIMIT_FSIZE) and SIGXFSZ ignored, so that a write
// which would make a file longer fails as on a full disk, after a successful
// open. The limit holds for every program that PROGRAM starts. With
// --default-sigxfsz the signal keeps its default action (it ends a program
// that does not ignore it itself).
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    bool default_sigxfsz = false;
    if (argc > 1 && std::strcmp(argv[1], "--default-sigxfsz") == 0) {
        default_sigxfsz = true;
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: fsize_limit [--default-sigxfsz] BYTES PROGRAM [ARG...]\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0') {
        std::fprintf(stderr, "fsize_limit: not a byte count: %s\n", argv[1]);
        return 2;
    }
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || signal(SIGXFSZ, default_sigxfsz ? SIG_DFL : SIG_IGN) == SIG_ERR) {
        std::perror("fsize_limit");
        return 2;
    }
    execv(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
