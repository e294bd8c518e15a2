// vnt: event data files for the rest of Linux.
#include <string>

#include "console/signals.h"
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
                                        {"import", vnt::import_command},
                                        {"notify", vnt::notify_command}};
    // A signal that ends vnt first removes a file it was writing, and a
    // write past the file-size limit fails as a write error (SIGXFSZ
    // ignored) instead of ending it.
    con::install_ending_handlers();
    if (argc < 2) return vnt::usage_error("", "no command given");
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") return vnt::print_help(vnt::main_help());
    if (first == "--version" || first == "-V") return vnt::print_help(vnt::version_text());
    for (const Command& c : kCommands)
        if (first == c.name) return c.run(argc - 1, argv + 1);
    if (first.front() == '-') return vnt::usage_error("", "unknown option '" + first + "'");
    return vnt::usage_error("", "unknown command '" + first + "'");
}
