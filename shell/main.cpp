// doscmd: the DOS command interpreter (COMSPEC) and the launcher of the
// emulated machine.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/control_escape.h"
#include "console/program_info.h"
#include "shell/dos_host.h"
#include "shell/interpreter.h"
#include "shell/launch_options.h"
#include "shell/launcher.h"
#include "shell/prompt_loop.h"

// Parses the options, sets up the machine, then runs the /C command or the prompt loop and ends
// with its status. Wrong options and a machine that cannot start both give status 2, with control
// characters in the message escaped.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    shell::ParsedLaunch parsed = shell::parse_launch_options(args);
    if (!parsed.options) {
        std::fprintf(stderr, "doscmd: %s\n", con::escape_controls(parsed.error).c_str());
        return 2;
    }
    const shell::LaunchOptions& options = *parsed.options;
    // Answered before start_machine, so help and version leave the machine alone; help wins when
    // both are given.
    if (options.help) return con::write_help("doscmd", shell::usage_text().c_str());
    if (options.version) return con::write_version("doscmd");
    std::string error;
    if (!shell::start_machine(options, &error)) {
        std::fprintf(stderr, "doscmd: %s\n", con::escape_controls(error).c_str());
        return 2;
    }

    // The screen first, so that every program this one starts shares it.
    con::enclose_tree_at_first_child();
    con::init();
    shell::DosHost host;
    shell::Interpreter interpreter(host);
    int status = options.has_command ? interpreter.run(options.command)
                                     : shell::prompt_loop(interpreter, host);
    // Only a /C run passes its break on as the way this program ended, and it must do so before
    // end_program.
    if (options.has_command && interpreter.stopped_at_break()) con::set_ended_by_break();
    dos::end_program(status);
}
