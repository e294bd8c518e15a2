// The machine that a program started from a Linux shell sees (or a doscmd
// without --mount hands on): drive C: is the host's root directory. The
// installer writes nothing there.
#pragma once

namespace installer {

// On that machine: says so with the doscmd command that installs instead,
// and ends with exit code 1 before anything is drawn or written. Otherwise
// returns.
void refuse_host_root(int argc, char** argv);

}  // namespace installer
