/*
 * Connects the real terminal with the segment in both directions. Input bytes pass through the key
 * decoder, lose any Ctrl-Z and are queued in the segment, while screen changes go out as the
 * difference from what the terminal last showed. Opening comes first, since the other calls do
 * little or nothing without a descriptor, and finishing hands the terminal back. Drawing is
 * limited to the process that the segment names as active.
 */
#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "console/handback.h"
#include "console/render.h"
#include "console/signals.h"
#include "console/suspend.h"
#include "console/typed_keys.h"
#include "console/view.h"
#include "hostfs/write_all.h"

namespace con {

namespace {

int g_fd = -1;
KeyDecoder g_decoder;
// When input last arrived; the pump measures the pause after a held Esc from here.
Clock::time_point g_last_byte;
// The screen holds changes that this program has not sent yet, since when.
bool g_unsent = false;
Clock::time_point g_unsent_since;

// What cannot be written is lost: the terminal is gone.
void send(const std::string& s) { hostfs::write_all(g_fd, s.data(), s.size()); }

void read_size(Segment& seg) {
    winsize ws{};
    // Some terminals report a size of zero, which is treated like a failed query: the full screen
    // size is assumed.
    if (ioctl(g_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        seg.term_rows = ws.ws_row;
        seg.term_cols = ws.ws_col;
    } else {
        seg.term_rows = kRows;
        seg.term_cols = kCols;
    }
}

// The terminal the segment names, which must be one; else standard input's.
int open_tty(const char* path) {
    int fd = path && *path ? open(path, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (fd >= 0 && !isatty(fd)) {
        close(fd);
        fd = -1;
    }
    // The copy gets a number of 3 or higher, so it cannot take the place of a closed standard
    // descriptor.
    if (fd < 0) fd = fcntl(0, F_DUPFD_CLOEXEC, 3);
    return fd;
}

}  // namespace

bool locale_is_utf8() {
    // Reads the character set from the environment through a locale object of its own, leaving the
    // process's global locale untouched.
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) return false;
    const char* codeset = nl_langinfo_l(CODESET, loc);
    bool utf8 = codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
    freelocale(loc);
    return utf8;
}

bool terminal_open(Segment& seg, bool owner) {
    if (!owner) {
        g_fd = open_tty(seg.tty_path);
        if (g_fd < 0) return false;
        // The parent handed the terminal over with its interrupt on.
        terminal_reassert(seg);
        return true;
    }
    const char* name = ttyname(0);
    g_fd = open_tty(name);
    termios saved{};
    if (g_fd < 0 || tcgetattr(g_fd, &saved) != 0) return false;
    if (name) std::snprintf(seg.tty_path, sizeof seg.tty_path, "%s", name);
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    set_handback_screen(&seg);
    // The restore data is armed before the raw settings take effect, so a fatal signal between the
    // two steps still finds what to put back.
    set_terminal_restore(g_fd, saved, raw);
    tcsetattr(g_fd, TCSADRAIN, &raw);
    seg.raw_termios = raw;
    seg.have_raw = 1;
    seg.utf8 = locale_is_utf8();
    seg.shown_valid = 0;  // the first flush clears the terminal and draws it all
    read_size(seg);
    return true;
}

bool terminal_is(int fd) {
    struct stat a {}, b {};
    if (g_fd < 0 || fstat(fd, &a) != 0 || fstat(g_fd, &b) != 0) return false;
    if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode)) return a.st_rdev == b.st_rdev;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void terminal_flush(Segment& seg) {
    // While another process is active this returns before clearing g_unsent, so the pending change
    // is not forgotten.
    if (g_fd < 0 || seg.active_pid != getpid()) return;
    g_unsent = false;
    if (take_redraw()) {
        // After a resize or a continue, what the terminal shows is unknown: marking it invalid
        // forces a full redraw at the newly read size.
        seg.shown_valid = 0;
        read_size(seg);
    }
    std::string out;
    TermView view{seg.shown, seg.shown_row, seg.shown_col, seg.term_rows, seg.term_cols,
                  seg.utf8 != 0};
    view.colour = !no_colour_requested();
    // The flag is only ever set here, so one flush on a small terminal is enough for the notice at
    // the end.
    if (render_changes(seg.screen, view, seg.shown_valid == 0, out)) seg.too_small = 1;
    seg.shown_valid = 1;
    // The counters are compared, not subtracted: three bells since the last flush sound once.
    if (seg.screen.bells != seg.bells_sent) {
        out += '\a';
        seg.bells_sent = seg.screen.bells;
    }
    send(out);
}

void terminal_note_change(Segment& seg) {
    if (g_fd < 0) return;
    // Later changes leave the start time alone; moving it each time would let steady output put
    // off the redraw for ever.
    if (g_unsent) {
        terminal_flush_due(seg);
        return;
    }
    g_unsent = true;
    g_unsent_since = Clock::now();
}

void terminal_flush_due(Segment& seg) {
    if (g_unsent && Clock::now() - g_unsent_since >= kRedrawInterval) terminal_flush(seg);
}

bool terminal_pump(Segment& seg, Clock::time_point deadline, bool stop_on_key) {
    using std::chrono::milliseconds;
    std::vector<int> keys;
    for (;;) {
        if (break_flag() || (stop_on_key && seg.has_key())) return true;
        Clock::time_point now = Clock::now();
        // An Esc may be a key or the start of a sequence. Once the pause has passed without more
        // bytes, the decoder has to settle it as it stands.
        if (g_decoder.pending() &&
            now - g_last_byte >= milliseconds(KeyDecoder::kEscTimeoutMs)) {
            keys.clear();
            g_decoder.timeout(keys);
            push_typed_keys(seg, keys);
            continue;
        }
        Clock::time_point until = deadline;
        if (g_decoder.pending())
            until = std::min(until, g_last_byte + milliseconds(KeyDecoder::kEscTimeoutMs));
        // Rounded up, since 0.4 ms cut down to 0 would make poll return at once and the loop spin
        // until the deadline.
        auto wait = std::chrono::ceil<milliseconds>(until - now).count();
        if (wait < 0) wait = 0;
        // No deadline and no held Esc: sleep until input or a signal's wake byte arrives.
        if (deadline == Clock::time_point::max() && !g_decoder.pending()) wait = -1;
        pollfd fds[2] = {{g_fd, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
        int n = poll(fds, wake_fd() >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(wait, 1 << 30)));
        if (n < 0 && errno != EINTR) return true;
        // The pipe is emptied before the flags are looked at, so a signal that comes in between
        // leaves a new byte and wakes the next poll.
        if (n > 0 && (fds[1].revents & POLLIN)) drain_wake();
        if (take_redraw()) {
            seg.shown_valid = 0;
            read_size(seg);
            terminal_flush(seg);
        }
        if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[256];
            ssize_t got = ::read(g_fd, buf, sizeof buf);
            if (got > 0) {
                g_last_byte = Clock::now();
                keys.clear();
                g_decoder.feed(std::string_view(buf, static_cast<size_t>(got)), keys);
                // Ctrl-Z is removed before the keys are queued, so the running program does not
                // see it; keys typed along with it are queued before the tree stops.
                const bool suspend = take_suspend_keys(keys);
                push_typed_keys(seg, keys);
                if (suspend) suspend_tree(seg);
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The terminal hung up: no key can ever come.
                set_break();
                return false;
            }
        }
        // A held Esc is settled by a later call once its pause has passed.
        if (n == 0 && Clock::now() >= deadline) return true;
    }
}

void terminal_reassert(Segment& seg) {
    if (g_fd >= 0 && seg.have_raw) tcsetattr(g_fd, TCSADRAIN, &seg.raw_termios);
}

void terminal_hand_to_child(Segment& seg) {
    if (g_fd < 0 || !seg.have_raw) return;
    termios child = seg.raw_termios;
    // With ISIG on, the terminal itself turns the interrupt character into a signal. That would
    // enable the quit character too, so it is disabled.
    child.c_lflag |= ISIG;
    child.c_cc[VQUIT] = _POSIX_VDISABLE;
    tcsetattr(g_fd, TCSADRAIN, &child);
}

void terminal_finish(Segment& seg) {
    if (g_fd < 0) return;
    // The flush draws only for the active process, so this one takes that role first. The last
    // changes must go out before the terminal is restored, and the notice after it.
    seg.active_pid = getpid();
    terminal_flush(seg);
    restore_terminal();
    if (seg.too_small) {
        send("The terminal was smaller than 80 x 25; part of the screen was not shown.\r\n");
    }
}

}  // namespace con
