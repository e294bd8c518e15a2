// --help and --version for the programs. A DOS program takes them only as
// its one argument, so every other command line keeps the DOS behaviour; the
// text goes to standard output before the console is set up, so no screen
// is drawn.
#pragma once

namespace con {

// "NAME VERSION" and a line feed, on standard output.
void print_version(const char* name);

// Ends the program with status 0 after writing `help` and the lines on
// these two options and the manual page (for --help) or the version (for
// --version) when that is the only argument; otherwise returns.
void answer_info_option(int argc, const char* const* argv, const char* name, const char* help);

}  // namespace con
