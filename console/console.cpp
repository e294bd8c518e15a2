// Setting up the console, the window operations, console output, and the
// hand-over of the terminal around child programs and at the end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/control_escape.h"
#include "console/format.h"
#include "console/process_tree.h"
#include "console/session.h"
#include "console/signals.h"
#include "console/snapshot.h"
#include "console/suspend.h"
#include "console/terminal.h"
#include "hostfs/write_all.h"

namespace con {

namespace {

bool same_file(int fd, const char* path) {
    struct stat a {}, b {};
    if (fstat(fd, &a) != 0 || stat(path, &b) != 0) return false;
    if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode)) return a.st_rdev == b.st_rdev;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void copy_env(char (&dst)[Segment::kPathMax], const char* name) {
    const char* v = std::getenv(name);
    std::snprintf(dst, sizeof dst, "%s", v ? v : "");
}

void at_exit() { shutdown(); }

bool g_listing_wanted = false;

// A listing program's standard output takes the screens as text: it is no
// terminal, and not the file that a test names as the console.
bool stdout_takes_text() {
    if (isatty(1)) return false;
    const char* con_path = std::getenv("DOSCON_CON");
    return con_path == nullptr || *con_path == '\0' || !same_file(1, con_path);
}

// The segment holds a value that this program cannot use: nothing is drawn
// from it, the tree's first program ends what it started and gives the
// terminal back with its own copy of the settings, and the program ends as
// one whose machine does not decode.
[[noreturn]] void refuse_segment(Session& s, const char* why) {
    s.finished = true;
    if (s.owner) end_descendants();
    restore_terminal();
    const std::string line =
        escape_controls(std::string(program_invocation_short_name) + ": DOSCON_SCREEN: " + why) + "\n";
    hostfs::write_all(2, line.data(), line.size());
    std::exit(2);
}

void start(Session& s) {
    alignas(TextWindow) static unsigned char window_storage[sizeof(TextWindow)];
    bool created = false;
    s.seg = open_segment(&created);
    if (!s.seg) {
        std::fputs("The console could not be set up: out of memory.\n", stderr);
        std::_Exit(1);
    }
    Segment& seg = *s.seg;
    s.owner = created;
    s.pid = getpid();
    if (const char* fault = created ? nullptr : segment_fault(seg)) refuse_segment(s, fault);
    if (created) {
        s.listing = g_listing_wanted && stdout_takes_text();
        bool terminal = !s.listing && isatty(0) && !std::getenv("DOSCON_KEYS");
        // A terminal that cannot move the cursor: run as without one.
        const char* term = std::getenv("TERM");
        const bool no_term = term == nullptr || *term == '\0';
        if (terminal && (no_term || std::strcmp(term, "dumb") == 0)) {
            std::fprintf(stderr, "%s: TERM is %s, so no screen is drawn; it is written as text at the end.\n",
                         escape_controls(program_invocation_short_name).c_str(), no_term ? "not set" : "dumb");
            terminal = false;
        }
        if (terminal && !terminal_open(seg, true)) terminal = false;
        seg.mode = terminal ? Mode::kTerminal : Mode::kHeadless;
        seg.owner_pid = getpid();
        if (s.listing) {
            seg.stdin_eof = 1;  // no key is read, not even from standard input
        } else {
            copy_env(seg.script_path, "DOSCON_KEYS");
            copy_env(seg.snap_path, "DOSCON_SNAP");
        }
    } else if (seg.mode == Mode::kTerminal && !terminal_open(seg, false)) {
        seg.mode = Mode::kHeadless;
    }
    s.terminal = seg.mode == Mode::kTerminal;
    seg.active_pid = getpid();
    if (s.listing) {
        s.stdout_is_console = true;
    } else if (s.terminal) {
        s.stdout_is_console = terminal_is(1);
    } else if (const char* con_path = std::getenv("DOSCON_CON"); con_path && *con_path) {
        s.stdout_is_console = same_file(1, con_path);
    }
    s.window = new (window_storage) TextWindow(seg.screen);
    if (created) adopt_orphans();
    set_tree_owner(created, s.seg);
    install_signal_handlers();
    std::atexit(at_exit);
}

}  // namespace

Session& session() {
    static Session s;
    static bool started = false;
    if (!started) {
        started = true;
        start(s);
    }
    return s;
}

void init() { session(); }

bool init_listing() {
    g_listing_wanted = true;
    return session().listing;
}

bool write_screen_listing() {
    Session& s = session();
    static const bool utf8 = locale_is_utf8();
    std::string text = s.screens_listed++ > 0 ? "\n" : "";
    text += screen_text(s.seg->screen, utf8);
    return hostfs::write_all(1, text.data(), text.size());
}

void note_screen_change() {
    Session& s = session();
    if (s.terminal) terminal_note_change(*s.seg);
}

void set_window(int left, int top, int right, int bottom) {
    session().window->set_window(left, top, right, bottom);
    note_screen_change();
}
WindowInfo window_info() { return session().window->info(); }
void clear_window() {
    session().window->clear();
    note_screen_change();
}
void place_cursor(int col, int row) {
    session().window->place_cursor(col, row);
    note_screen_change();
}
int cursor_column() { return session().window->cursor_column(); }
int cursor_row() { return session().window->cursor_row(); }
void set_text_colour(int n) { session().window->set_text_colour(n); }
void set_background(int n) { session().window->set_background(n); }
void write_char(int c) {
    session().window->put(static_cast<uint8_t>(c));
    note_screen_change();
}
void delete_line() {
    session().window->delete_line();
    note_screen_change();
}

void write(const char* bytes, int len) {
    TextWindow& w = *session().window;
    for (int i = 0; i < len; ++i) w.put(static_cast<uint8_t>(bytes[i]));
    note_screen_change();
}

int vprint(const char* fmt, va_list ap) {
    std::string text = format_v(fmt, ap);
    write(text.data(), static_cast<int>(text.size()));
    return static_cast<int>(text.size());
}

int print(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = vprint(fmt, ap);
    va_end(ap);
    return n;
}

void flush() {
    Session& s = session();
    if (s.terminal) terminal_flush(*s.seg);
}

void before_child() {
    Session& s = session();
    flush();
    // The tree's first program puts the tree where the kernel ends it as one
    // before it starts the first program of it.
    if (s.owner) enclose_tree();
    s.seg->active_pid = 0;  // the child takes it when it attaches
    s.seg->ended_by_break = 0;
    if (s.terminal) {
        // A host program that is none of ours gets Ctrl-C as SIGINT; ours
        // take the raw settings back when they attach.
        terminal_hand_to_child(*s.seg);
        set_child_has_terminal(true);
    }
}

void after_child(bool interrupted) {
    Session& s = session();
    set_child_has_terminal(false);
    if (const char* fault = segment_fault(*s.seg)) refuse_segment(s, fault);
    // Taken out of the segment at once: a program that never asks for the
    // break (the installer's test run) must not pass it on to its parent.
    s.child_broke = s.seg->ended_by_break != 0 || interrupted;
    s.seg->ended_by_break = 0;
    if (s.terminal) {
        terminal_reassert(*s.seg);
        // A child that was no program of ours may have changed the settings
        // and written to the terminal behind the screen's back.
        if (s.seg->active_pid == 0) s.seg->shown_valid = 0;
    }
    s.seg->active_pid = getpid();
}

void set_ended_by_break() { session().seg->ended_by_break = 1; }

namespace {
std::vector<std::string>& handback_lines() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

void after_handback(const char* line) { handback_lines().emplace_back(escape_controls(line)).push_back('\n'); }

void shutdown() {
    Session& s = session();
    // A forked copy that never became a program of its own leaves it alone.
    if (s.finished || s.pid != getpid()) return;
    s.finished = true;
    // Whatever the tree left running (an orphan it adopted) ends with it.
    if (s.owner) end_descendants();
    if (s.terminal) {
        if (s.owner) {
            terminal_finish(*s.seg);
            for (const std::string& line : handback_lines()) hostfs::write_all(2, line.data(), line.size());
        } else {
            terminal_flush(*s.seg);
        }
        return;
    }
    if (!s.owner) return;
    if (s.listing) {
        for (const std::string& line : handback_lines()) hostfs::write_all(2, line.data(), line.size());
        return;
    }
    if (s.seg->snap_path[0])
        append_snapshot(s.seg->snap_path, s.seg->screen, "end", program_invocation_short_name);
    const std::string text = screen_text(s.seg->screen);
    hostfs::write_all(2, text.data(), text.size());
}

namespace {
void (*g_before_end)() = nullptr;
}  // namespace

void set_before_end(void (*hook)()) { g_before_end = hook; }

void end_program(int code) {
    if (g_before_end != nullptr) g_before_end();
    shutdown();
    std::fflush(stdout);
    std::exit(code);
}

}  // namespace con
