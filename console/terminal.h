// The terminal side of the console: the tree's first program takes the
// terminal (raw mode, cleared once, its settings restored on every way out);
// the programs it starts open the same terminal. The program that runs
// renders the screen and reads the keys.
#pragma once

#include <chrono>

#include "console/key_decoder.h"
#include "console/segment.h"

namespace con {

using Clock = std::chrono::steady_clock;

// Takes over (owner) or opens (a later program) the terminal. False when the
// owner's standard input is no terminal that can be used.
bool terminal_open(Segment& seg, bool owner);

// True when the user's locale (LC_CTYPE) encodes text as UTF-8; else the
// glyphs go out as their ASCII stand-ins.
bool locale_is_utf8();

// True when descriptor `fd` is the same device as the terminal.
bool terminal_is(int fd);

// Sends the changed cells when this program renders now.
void terminal_flush(Segment& seg);

// The screen changed: remembers since when it differs from the terminal, and
// sends the changes once that is kRedrawInterval ago, so output reaches the
// terminal while a program runs without waiting for a key, and a burst of
// output still goes out in few updates.
void terminal_note_change(Segment& seg);
// Sends the changes if they have waited kRedrawInterval or longer.
void terminal_flush_due(Segment& seg);
constexpr std::chrono::milliseconds kRedrawInterval{20};

// Reads keys until `deadline` into the key queue (byte 3 becomes a break,
// Ctrl-Z the stop of the tree: suspend.h),
// returning early on a break and, if `stop_on_key`, once a key is pending.
// False when the terminal has hung up: no key can ever come (also a break).
bool terminal_pump(Segment& seg, Clock::time_point deadline, bool stop_on_key);

// Puts back the raw settings (after a child, which may have changed them).
void terminal_reassert(Segment& seg);

// Before a child program starts: the raw settings with the terminal's
// interrupt and suspend keys on (Ctrl-C sends SIGINT, Ctrl-Z stops the tree
// as the terminal does; quit stays off), so that a
// host program that is none of ours can be stopped. A child of ours puts the
// raw settings back when it opens the terminal.
void terminal_hand_to_child(Segment& seg);

// The owner at the end of the tree: the last update, the hand-back
// (handback.h: the cursor on a fresh line below the last row in use, the
// rest in the default colours), the settings restored, and the notice when
// the terminal was too small.
void terminal_finish(Segment& seg);

}  // namespace con
