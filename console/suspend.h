// Stopping the whole process tree, and taking the terminal again, as any
// terminal program does on Ctrl-Z and on SIGTSTP from outside.
//
// The tree is the process group that its first program runs in: no program
// of ours makes a group of its own, and under a shell with job control that
// group is the terminal's foreground job. In raw mode the terminal reads
// Ctrl-Z as a byte; the console then does what the terminal would have done,
// SIGTSTP to the whole group. When SIGTSTP reaches the tree's first program
// (from the group, or from outside to it alone), it sends SIGTSTP to the
// group, waits until every other process of the group has stopped, hands
// the terminal back as at the end (handback.h, the settings as before) and
// stops; a program of the tree that is sent SIGTSTP alone from outside sends
// it to the group. Continued (fg), the first program puts back the terminal
// settings it had at the stop, continues the group (SIGCONT: what a stop of
// the tree stopped, a continue of it continues) and has the screen redrawn
// whole by the program that runs.
#pragma once

#include <vector>

#include "console/segment.h"

namespace con {

// Whether this program is the tree's first program (it stops the tree and
// hands the terminal back) or one that the tree started, and the tree's
// segment. Set before the handler is installed.
void set_tree_owner(bool owner, Segment* seg);

// Installs the SIGTSTP handler, unless SIGTSTP is ignored (a program started
// with it ignored is not to be stopped).
void install_stop_handler();

// True while a stop of ours is being handled, up to the settings put back
// after the continue. Async-signal-safe.
bool stop_in_progress();

// Keys typed at the terminal: takes out every Ctrl-Z (26) and tells whether
// there was one.
bool take_suspend_keys(std::vector<int>& keys);

// Ctrl-Z typed: the terminal brought up to date, then SIGTSTP to the tree's
// group; returns once the tree has been continued. Does nothing where no
// shell could continue the tree (the group leads its session, so the system
// would discard the stop) or where SIGTSTP is ignored.
void suspend_tree(Segment& seg);

}  // namespace con
