// The programs that a program started, and their end with it.
//
// The tree's first program adopts whatever its descendants leave behind (it
// is their child subreaper), so every process of the tree, ours or any host
// executable that one of ours started, stays its descendant. When a program
// ends, it ends its descendants first; every child also dies with its parent
// (PR_SET_PDEATHSIG) as a backstop for a parent that ends without doing so.
//
// Only this process's own children are ever signalled: those the kernel
// lists as its children and the one it records itself. Neither can be a
// stranger, since a child's number stays its own until it is reaped here.
// No process group is signalled: the group may hold processes that are not
// of the tree (the shell script or test that started us, a pipeline's peers).
#pragma once

#include <sys/types.h>

namespace con {

// The tree's first program, at start: its orphaned descendants become its
// children instead of init's.
void adopt_orphans();

// In the child, right after fork: die when `parent` does; ends at once when
// the parent is already gone.
void die_with_parent(pid_t parent);

// In the parent, right after fork: the child to end with this program even
// where the kernel cannot list children.
void record_child(pid_t pid);

// Waits for the recorded child `pid` to end and reaps it (forgetting it
// first, so its number is never signalled once it may be another's), then
// reaps adopted orphans that have ended. False when waiting failed.
bool reap_child(pid_t pid, int* status);

// Ends every descendant: SIGTERM (and SIGCONT, for a stopped one) with a
// short grace, then SIGKILL, until none is left; adopted orphans included.
// Safe in a signal handler.
void end_descendants();

}  // namespace con
