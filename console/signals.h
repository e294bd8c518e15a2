// Signal handling of the console: a break from SIGINT, redraws after SIGCONT
// and SIGWINCH, the stop of the tree (suspend.h), and, before any other
// signal that ends the program takes it, the programs it started ended and
// the terminal handed back. The other handlers only set flags and wake the
// waits through a pipe.
#pragma once

#include <termios.h>

namespace con {

void install_signal_handlers();

// For a command without the console: every signal that ends a program, SIGINT
// included, ends it once its named temporary files are removed, and SIGXFSZ
// is ignored.
void install_ending_handlers();

// The terminal to restore on a fatal signal or a stop: its descriptor and
// the settings it had before the program took it over. The raw settings are
// put back after SIGCONT.
void set_terminal_restore(int fd, const termios& saved, const termios& raw);
// Hands the terminal back now (handback.h) with the saved settings; the
// handlers then have nothing left to restore.
void restore_terminal();

// For the stop handler (suspend.h); all three are async-signal-safe.
// The terminal's descriptor while its settings are to be restored on the way
// out (this program owns it), else -1.
int restore_fd();
// Hands the terminal back now (handback.h) with the saved settings, and
// keeps them armed for the next time.
void hand_back_terminal_now();
// A full redraw is due: take_redraw() tells so once, and a wait wakes up.
void request_redraw();

// Readable while a signal is waiting to be noticed; drain_wake() empties it.
int wake_fd();
void drain_wake();

// While a child program has the terminal with its signals on, a SIGINT that
// the terminal sends is the child's: this program takes no break from it,
// and does not put the raw settings back after SIGCONT.
void set_child_has_terminal(bool has);

void set_break();
bool break_flag();
void clear_break();

// True once after SIGCONT or SIGWINCH: the terminal needs a full redraw (and,
// after SIGWINCH, its size read again).
bool take_redraw();

}  // namespace con
