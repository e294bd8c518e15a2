// The run as text, when standard output is no terminal (a pipe, a file,
// /dev/null, cron): no terminal is taken, and every screen that the user
// would read goes to standard output in turn, the pager's pages as if PgDn
// were pressed up to the last page and then Esc, without any wait
// (con::init_listing). On a terminal, or inside a tree that another program
// started, the run is the screen's as ever.
#pragma once

namespace checker {

// Sets up the console for the run; true for a listing.
bool start_console();

// This run is a listing.
bool listing();

// The screen is read at this point: in a listing it goes to standard
// output (a write that fails ends the run with a message and status 1).
void list_screen();

// A message stays for the user to read: a pause of a second on a screen; in
// a listing, the screen goes out once before anything clears it
// (list_paused_screen).
void pause_for_message();

// Before the screen is cleared: in a listing, the screen that a pause kept,
// if one did and it has not gone out yet.
void list_paused_screen();

}  // namespace checker
