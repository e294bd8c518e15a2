// The PC text console: an 80 x 25 screen of CP437 characters and attributes,
// a window that confines console output, a text attribute, one cursor shared
// with standard output, and the keyboard.
//
// The screen, the cursor and the pending keys live in a memory segment shared
// by every program of a process tree (the first program creates it, the ones
// it starts attach to it), so a child draws on its parent's screen and the
// parent finds the cursor where the child left it. The window and the text
// attribute belong to each program.
//
// Positions are 1-based. Console positions are relative to the window.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "console/screen_size.h"

namespace con {

// Extended key codes: the character code of an ordinary key, or 256 plus the
// scan code of a key whose first byte is 0.
namespace key {
constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
constexpr int kF1 = 256 + 59, kF10 = 256 + 68;
constexpr int kHome = 256 + 71, kUp = 256 + 72, kPgUp = 256 + 73;
constexpr int kLeft = 256 + 75, kRight = 256 + 77;
constexpr int kEnd = 256 + 79, kDown = 256 + 80, kPgDn = 256 + 81;
constexpr int kInsert = 256 + 82, kDelete = 256 + 83;
}  // namespace key

struct WindowInfo {
    int left, top, right, bottom;  // screen columns and rows
    uint8_t attr;                  // current text attribute
    int mode;                      // video mode: 3, colour text 80 x 25
    int height, width;             // screen size in rows and columns
    int cur_x, cur_y;              // cursor, window-relative
};

// Attaches to the tree's screen, or creates it (and takes over the terminal)
// when this is the first program. Called once at program start; every other
// operation calls it on first use, so a program may also rely on that.
void init();

// For a program that writes its screens as text when its standard output is
// no terminal (the checker in a pipeline, into a file, from cron). When this
// program starts a tree of its own and its standard output is neither a
// terminal nor the console that DOSCON_CON names, the console is set up
// without any terminal: no raw mode, nothing drawn, no key read from anywhere
// (a wait for a key is a break that no user made), standard output shows on
// the screen, and at the end nothing is written but the lines kept for after
// the hand-back (after_handback), on standard error. Returns true then;
// otherwise it sets up as init() does and returns false. Called before any
// other operation of the console.
bool init_listing();

// In such a listing: appends the screen to standard output as text (rows
// without trailing blanks, trailing empty rows left out, line feeds) in the
// locale's characters (UTF-8, else the ASCII stand-ins), after an empty line
// from the second screen on. False, with errno set, when it could not be
// written whole.
bool write_screen_listing();

// True when a program of a tree with a screen started this one, so that
// init() attaches to that screen instead of making one. Needs no init().
bool started_in_tree();

// Window and cursor.
void set_window(int left, int top, int right, int bottom);  // ignored unless valid
WindowInfo window_info();
void clear_window();
void place_cursor(int col, int row);  // ignored outside the window
int cursor_column();                  // window-relative, also outside the window
int cursor_row();

// Colours: foreground n & 15 and blink n & 128; background n & 7.
void set_text_colour(int n);
void set_background(int n);

// Console output through the writer: 7 bell, 8 back, 10 down, 13 to the
// window's left column, every other byte a glyph in the text attribute.
void write_char(int c);
void write(const char* bytes, int len);
int print(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int vprint(const char* fmt, va_list ap);
void delete_line();

// Keyboard. key_available() and the waits notice a pending break (Ctrl-C,
// SIGINT) and run the break hook (set_break_handler).
bool key_available();
int read_key_byte();  // waits; no echo; 0 then the scan code for an extended key
void wait_for_key();  // sleeps until a key is pending; a wait for key
// A wait for a key that a break ends instead of the break hook: the key's
// extended code, or -1 at a break, which stays pending (take_break() takes
// it). When no key can ever come that is a break too (no_more_keys()).
int read_key_unless_break();

// While on, Ctrl-Z typed at the terminal is a key (26), for text read up to
// the DOS end-of-file mark (COPY CON); otherwise it suspends the tree, as a
// terminal's suspend key does.
void set_ctrl_z_is_key(bool on);

// Standard output channel: when file descriptor 1 is the console this goes
// into the screen at the cursor, ignoring the window and colours (a line feed
// on the bottom row scrolls the whole screen); otherwise it is written to
// descriptor 1 in DOS text mode ("\n" as "\r\n").
void stdout_write(const char* bytes, int len);
int stdout_print(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// True when standard output goes into the screen (descriptor 1 is the
// console), false when it is redirected.
bool stdout_is_console();

// Brings the terminal up to date with the screen (only the changed cells).
// The layer does this by itself before every wait, sleep, command and exit,
// and while a program runs: output that has waited 20 ms goes out at the
// next output or poll_break.
void flush();

// Hand-over around a child program that shares the screen: before_child()
// brings the terminal up to date and lets the child own the rendering and
// the terminal (with Ctrl-C as SIGINT for a host program that is none of
// ours); after_child() takes them back once the child has ended, and notes
// whether the child ended at a break (see take_break): its own, or
// `interrupted`, a SIGINT that ended it.
void before_child();
void after_child(bool interrupted = false);

// A program that starts others says so once, when it starts: when it is the
// tree's first program, the tree goes into a PID namespace of its own before
// its first child starts, so that the kernel ends the whole tree with this
// program, by SIGKILL too (see process_tree.h). A process that only embeds
// the layer, as a test does, leaves it out: a process whose children go into
// a namespace of their own can no longer make threads.
void enclose_tree_at_first_child();

// This program ends at a break: the program that started it learns so, as
// DOS told a parent in the child's termination type. A break that ends a
// program through the break hook does this by itself.
void set_ended_by_break();

// Restores the terminal when this program owns it and writes what the end of
// the tree needs (fresh prompt line, small-terminal notice, the headless
// final screen). Idempotent; end_program and normal exit call it.
void shutdown();

// Work for the end of the program before the terminal is handed back, such
// as flushing the files it writes; one hook, set by the layer above.
void set_before_end(void (*hook)());

// Runs the hook above, shuts the console down and ends with `code`.
[[noreturn]] void end_program(int code);

// Sleeps `ms` milliseconds (a share of them under DOSCON_WAIT_PERCENT, for
// tests); a pending break is noticed and the terminal kept up to date.
void wait_ms(unsigned ms);

// The break hook: called when a break is noticed. A 0 return ends the program
// with exit code 0; any other value resumes. Without a handler a break ends
// the program with exit code 0.
using BreakHandler = int (*)();
void set_break_handler(BreakHandler handler);

// Keeps a line for standard error that the tree's first program writes once
// it has handed the terminal back, so that it stays readable below the
// prompt, or at the end of a listing (init_listing); otherwise, without a
// terminal or in a program that the tree started, it is dropped (the screen
// is the record there). Its control characters are shown escaped.
void after_handback(const char* line);

// A break is pending (Ctrl-C typed or SIGINT received) and not yet handled.
bool break_pending();
// Reads what the terminal has sent so far without waiting (a Ctrl-C among it
// becomes a pending break; other keys stay pending), then tells whether a
// break is pending. Runs no handler: for work that stops itself at a break,
// such as a long copy. Output that has waited goes to the terminal first.
bool poll_break();
// As poll_break, and takes the break: true once for a pending break, or
// when the child program that ran last ended at one (a Ctrl-C that the
// checker read while a batch file ran it stops the batch file too).
bool take_break();
// Runs the break hook now if a break is pending.
void check_break();
// True once no key can ever come: the key script or standard input is used
// up, or the terminal hung up. A wait then is a break that no user made.
bool no_more_keys();

}  // namespace con
