// Runs a program of this system in a pseudo-terminal and reads what it sends
// through libvterm, an independent terminal emulator, so a test sees what a
// real terminal would show. Every wait has a deadline; reaching it is a
// failure of the wait, never a success.
#pragma once

#include <termios.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/headless.h"
#include "harness/temp_tree.h"

struct VTerm;
struct VTermScreen;

namespace harness {

struct PtyOptions {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;  // added or replaced
    std::vector<std::string> unset;                        // removed from it
    std::string cwd;                                       // empty: the current one
    int rows = 25, cols = 80;
};

struct PtyCell {
    std::string ch;      // UTF-8; " " for an empty cell
    int fg = -1, bg = -1;  // palette index 0..15, -1 for the default colour
    bool blink = false;
    bool reverse = false;
};

class Pty {
public:
    static constexpr int kDeadlineMs = 20000;

    Pty(const std::string& program, const PtyOptions& options);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    void send(std::string_view bytes);  // as typed at the keyboard, at once
    // Types `bytes` once the program waits for a key: in a wait that began
    // after the previous type(), with all it drew before it is read in. A
    // program discards the keys that come while it draws a page; these do
    // not. False when no such wait came before the deadline.
    bool type(std::string_view bytes, int deadline_ms = kDeadlineMs);
    // Reads output until a wait for a key has begun after the previous
    // type(), then what is left of the output; false at the deadline.
    bool wait_for_key_wait(int deadline_ms = kDeadlineMs);
    // The waits for a key that the programs on the terminal have begun.
    int key_waits() const;
    // The whole 80 x 25 screen as the console recorded it at the last of
    // them (a blank screen before the first): what the view is cut from.
    Screen waited_screen() const;
    void signal(int sig);               // to the program
    // A new terminal size: the pty (so the program gets SIGWINCH) and the
    // emulator both change.
    void resize(int rows, int cols);
    // Bytes the emulator takes as if the program had sent them: a stand-in
    // for a terminal that lost what it showed.
    void inject(std::string_view bytes);

    // Reads the program's output until `done` holds (true), or the program
    // has ended or the deadline passed without it (false).
    bool wait_until(const std::function<bool()>& done, int deadline_ms = kDeadlineMs);
    bool wait_for_text(const std::string& text, int deadline_ms = kDeadlineMs);
    // Reads until the program ends; false at the deadline.
    bool wait_exit(int deadline_ms = kDeadlineMs);

    pid_t pid() const { return pid_; }  // the program started, until it is reaped
    bool exited() const { return exited_; }
    int exit_code() const { return exit_code_; }  // 128 + n after signal n

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    PtyCell cell(int col, int row) const;  // 1-based
    std::string row_text(int row) const;   // trailing blanks removed
    std::string screen_text() const;       // all rows, for failure messages
    int cursor_col() const;
    int cursor_row() const;
    bool cursor_visible() const { return cursor_visible_; }

    const termios& termios_before() const { return before_; }
    termios termios_now() const;
    const std::string& output() const { return output_; }  // every byte received

private:
    bool pump(int timeout_ms);  // false when nothing more can come
    void drain();               // reads what the program has written so far
    void reap();

    int master_ = -1, slave_ = -1, pidfd_ = -1;
    int notify_fd_ = -1;  // inotify on the snapshot file's folder
    pid_t pid_ = -1;
    bool exited_ = false;
    int exit_code_ = -1;
    termios before_{};
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool cursor_visible_ = true;
    std::string output_;
    int rows_, cols_;
    // The console appends a record to snap_path_ at every wait for a key.
    TempTree snap_dir_{"doscon-pty-"};
    std::string snap_path_;
    mutable std::string snap_partial_;
    mutable std::string snap_record_;     // the record being read
    mutable std::string last_wait_;       // the last whole wait record
    mutable long snap_offset_ = 0;
    mutable int key_waits_ = 0;
    int typed_at_ = 0;  // key_waits() when type() last sent

    friend struct PtyCallbacks;
};

// True when two terminal settings agree in every field a program changes.
bool same_settings(const termios& a, const termios& b);

}  // namespace harness
