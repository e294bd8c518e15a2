// This program's part of the console: the shared segment it attached to, its
// own window and attribute, how it reaches the user, and its break handler.
#pragma once

#include "console/console.h"
#include "console/segment.h"
#include "console/text_window.h"

namespace con {

struct Session {
    Segment* seg = nullptr;
    TextWindow* window = nullptr;
    int pid = 0;                     // the process that set the session up
    bool owner = false;              // created the segment: the tree's first program
    bool terminal = false;           // the tree talks to a terminal (else headless)
    bool stdout_is_console = false;  // descriptor 1 shows on the screen
    bool listing = false;            // the screens go out as text (init_listing)
    int screens_listed = 0;
    bool finished = false;           // shutdown() has run
    bool no_more_keys = false;       // the script or standard input ran out, the terminal hung up
    bool child_broke = false;        // the child program that ran last ended at a break
    BreakHandler break_handler = nullptr;
};

// This program's session, set up on first use.
Session& session();

// The screen changed through this program's output: on a terminal, the
// changes go out within the redraw interval (terminal_note_change).
void note_screen_change();

// Headless: one wait for a key. Takes the snapshot, then delivers the next
// script step (or keys from standard input) into the key queue; when there
// is none, the wait is a break.
void headless_wait(Session& s);

}  // namespace con
