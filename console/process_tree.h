// The programs that a program started, and their end with it.
//
// The tree's first program puts the tree into a PID namespace of its own
// before it starts the first program of it (enclose_tree), so that the
// kernel ends the whole tree when that program ends, however it ends. Where
// no namespace can be made, it adopts whatever its descendants leave behind
// (it is their child subreaper), so every process of the tree, ours or any
// host executable that one of ours started, stays its descendant. When a
// program ends, it ends its descendants first; every child also dies with
// its parent (PR_SET_PDEATHSIG) as a backstop for a parent that ends without
// doing so.
//
// Only this process's own children are ever signalled: those the kernel
// lists as its children and the one it records itself. Neither can be a
// stranger, since a child's number stays its own until it is reaped here.
// No process group is signalled: the group may hold processes that are not
// of the tree (the shell script or test that started us, a pipeline's peers).
// The init of the tree's namespace signals the whole namespace, which holds
// the tree alone. Inside the namespace, /proc (mounted outside it) lists
// children by numbers that mean other processes there, so a program in it
// signals only the child it recorded.
#pragma once

#include <sys/types.h>

namespace con {

// Whether this build puts the tree into a namespace at all. A build with the
// address sanitizer does not: its leak check at exit stops the process's
// threads, which it finds through /proc, and inside a PID namespace that
// /proc does not show it cannot; such a build keeps the fallback below.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kEnclosesTree = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kEnclosesTree = false;
#else
constexpr bool kEnclosesTree = true;
#endif
#else
constexpr bool kEnclosesTree = true;
#endif

// The tree's first program, at start: its orphaned descendants become its
// children instead of init's.
void adopt_orphans();

// The tree's first program, before it starts its first child: a new PID
// namespace for every child it starts from then on (inside a user namespace
// of its own where only that lets an unprivileged user make one, mapping the
// user's own ids to themselves; this program then drops the capabilities
// that the user namespace gave it). The namespace's init is a reaper forked
// from this program that dies with it (PR_SET_PDEATHSIG); when a namespace's
// init ends, the kernel kills every process in it, so nothing of the tree
// outlives this program, SIGKILL included: daemons in sessions of their own
// and orphans of host programs too. The reaper adopts the tree's orphans;
// signalled by end_descendants, it gives every process of the namespace
// SIGTERM and the same grace, then ends. Where no namespace can be made
// (user namespaces turned off, a container that forbids them, root without
// the capability), nothing changes: the subreaper, PR_SET_PDEATHSIG and
// end_descendants hold, and a SIGKILL of this program then ends its direct
// children only. Only in a program that asked for it at its start
// (enclose_tree_at_first_child in console.h). Returns true when the tree is
// enclosed; idempotent.
bool enclose_tree();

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
