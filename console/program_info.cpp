/*
 * Prints a program's help or version on standard output and turns the outcome of the write into an
 * exit status; answer_info_option picks the writer from the command line and exits with that
 * status.
 */
#include "console/program_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace con {

namespace {

// What was written reached standard output.
int flushed_status() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

}  // namespace

int write_help(const char* name, const char* help) {
    std::printf("%s\n  --help     show this text and end\n  --version  show the version and end\n"
                "See %s(1).\n",
                help, name);
    return flushed_status();
}

int write_version(const char* name) {
    std::printf("%s %s\n", name, version());
    return flushed_status();
}

const char* version() { return DUEWATCH_VERSION; }

void answer_info_option(int argc, const char* const* argv, const char* name, const char* help) {
    // argv[0] counts too: `--help` alone gives 2, `--help x` gives 3 and returns.
    if (argc != 2) return;
    if (std::strcmp(argv[1], "--help") == 0) std::exit(write_help(name, help));
    if (std::strcmp(argv[1], "--version") == 0) std::exit(write_version(name));
}

}  // namespace con
