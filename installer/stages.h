// The installer's stages, in the order the run calls them, and the routines
// they share. Each stage either returns to the run or ends the program.
#pragma once

#include "installer/state.h"

namespace installer {

// Key input and the line editor.
int read_key();        // extended key code: 256 + scan code after a 0 byte
int wait_for_key();    // polls key available, so a break reaches the handler
constexpr int kPathMode = 1;  // letters, digits, ":" and "\"
// Edits buf (room for width + 1 bytes) in place at the cursor; returns the
// length after Enter, -1 after Esc or when the text is longer than width.
int edit_line(int width, char* buf, int mode);

// Messages and abort.
enum class Error { kUsage, kDrive, kDriveRefused, kDirectory, kCopy };
[[noreturn]] void fail(Error kind, const char* name = nullptr);  // exit code 1
[[noreturn]] void abort_install();                               // exit code 1
int on_break();  // the break handler: aborts, never returns

// Stages.
void start(State& state, int argc, char** argv);  // frame, argument and drive checks
void check_space(const State& state);
void find_batch_dir(State& state);
void confirm(const State& state);
void install_files(State& state);
void write_launchers(const State& state);
void refresh_settings(const State& state);
[[noreturn]] void finish(const State& state);

}  // namespace installer
