// --help and --version for the programs. A DOS program takes them only as
// its one argument, so every other command line keeps the DOS behaviour; the
// text goes to standard output before the console is set up, so no screen
// is drawn.
#pragma once

namespace con {

// Writes `help` and the lines on these two options and the manual page
// NAME(1) on standard output. Returns the exit status: 0 when it was
// written, 1 when the write failed (a full disk, for one).
int write_help(const char* name, const char* help);

// "NAME VERSION" and a line feed, on standard output; the status as above.
int write_version(const char* name);

// The version of the programs, such as "1.2".
const char* version();

// Ends the program with the status of write_help (for --help) or
// write_version (for --version) when that is the only argument; otherwise
// returns.
void answer_info_option(int argc, const char* const* argv, const char* name, const char* help);

}  // namespace con
