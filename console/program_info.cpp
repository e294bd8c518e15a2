#include "console/program_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace con {

void print_version(const char* name) { std::printf("%s %s\n", name, DUEWATCH_VERSION); }

void answer_info_option(int argc, const char* const* argv, const char* name, const char* help) {
    if (argc != 2) return;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s\n  --help     show this text and end\n  --version  show the version and end\n"
                    "See %s(1).\n",
                    help, name);
    } else if (std::strcmp(argv[1], "--version") == 0) {
        print_version(name);
    } else {
        return;
    }
    std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
}

}  // namespace con
