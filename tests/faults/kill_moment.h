// Ending a program from outside at a chosen moment of its work: once it has
// written so many bytes, or a random time after it says it has begun.
#pragma once

#include <sys/types.h>

namespace faults {

// Bytes the process has written so far (its write system calls and the
// kernel's copies), or -1 once it is gone.
long long written(pid_t pid);

// Sends `sig` to `pid` once it has written `bytes`, or at once when it has
// ended first; then reaps it. Its exit code, or 128 + the signal.
int kill_when_written(pid_t pid, long long bytes, int sig);

// Sends `sig` to `pid` after spinning `microseconds` (a moment picked by the
// caller, not a wait for anything), then reaps it; as kill_when_written.
int kill_after(pid_t pid, long long microseconds, int sig);

}  // namespace faults
