// Sets up the emulated machine for this process tree from the launcher's
// options: drives, the current drive and directory, the DOS PATH, the date
// and COMSPEC.
#pragma once

#include <string>

#include "console/dos/machine.h"
#include "shell/launch_options.h"

namespace shell {

// Where the machine starts when the host working directory `host_cwd` lies
// inside a mounted drive: that drive, at the matching DOS directory;
// otherwise the first drive mounted (`first`) at its root.
void choose_current(dos::Machine* m, int first, const std::string& host_cwd);

// Makes the options this program's machine. False, with a one-line reason,
// when an option names a drive that is not mounted.
bool start_machine(const LaunchOptions& options, std::string* error);

}  // namespace shell
