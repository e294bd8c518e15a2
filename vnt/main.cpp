// vnt: event data files for the rest of Linux.
#include <cstdio>
#include <cstring>
#include <string>

#include "vnt/cli.h"
#include "vnt/commands.h"

int main(int argc, char** argv) {
    struct Command {
        const char* name;
        int (*run)(int, char**);
    };
    static const Command kCommands[] = {{"check", vnt::check_command},
                                        {"list", vnt::list_command},
                                        {"add", vnt::add_command},
                                        {"export", vnt::export_command},
                                        {"import", vnt::import_command}};
    if (argc < 2) return vnt::usage_error("", "no command given");
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        std::fputs(vnt::main_help().c_str(), stdout);
        return std::fflush(stdout) == 0 ? vnt::kOk : vnt::kProblems;
    }
    if (first == "--version" || first == "-V") {
        std::fputs(vnt::version_text().c_str(), stdout);
        return std::fflush(stdout) == 0 ? vnt::kOk : vnt::kProblems;
    }
    for (const Command& c : kCommands)
        if (first == c.name) return c.run(argc - 1, argv + 1);
    if (first.front() == '-') return vnt::usage_error("", "unknown option '" + first + "'");
    return vnt::usage_error("", "unknown command '" + first + "'");
}
