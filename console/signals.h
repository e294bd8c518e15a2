// Signal handling of the console: a break from SIGINT, redraws after SIGCONT
// and SIGWINCH, and, before any other signal that ends the program takes it,
// the programs it started ended and the terminal restored. The other
// handlers only set flags and wake the waits through a pipe.
#pragma once

#include <termios.h>

namespace con {

void install_signal_handlers();

// For a command without the console: every signal that ends a program, SIGINT
// included, ends it after the fatal cleanup below, and SIGXFSZ is ignored.
void install_ending_handlers();

// Work for the handler of a fatal signal to do first, before the program
// ends: removing a temporary file. It may only make async-signal-safe calls.
void set_fatal_cleanup(void (*cleanup)());

// The terminal to restore on a fatal signal or a stop: its descriptor and
// the settings it had before the program took it over. The raw settings are
// put back after SIGCONT.
void set_terminal_restore(int fd, const termios& saved, const termios& raw);
// Restores the saved settings and shows the cursor now; the handlers then
// have nothing left to restore.
void restore_terminal();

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
