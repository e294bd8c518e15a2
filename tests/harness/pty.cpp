/*
 * Runs a program on a pseudo-terminal and feeds its output to a libvterm screen that tests can
 * inspect. Bytes from the master side go into both output_ and the terminal model, through pump()
 * while waiting and drain() for what is already there. The program's snapshot file is a second
 * channel: key_waits() counts its finished wait records, and type() uses that count to send keys
 * when the program is ready for them. Waiting goes through wait_until(), which alternates between
 * a condition and pump(), so the model advances during those calls and not in between.
 */
#include "harness/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "harness/child_process.h"
#include "console/snapshot_read.h"

namespace harness {

struct PtyCallbacks {
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Pty*>(user)->cursor_visible_ = val->boolean;
        // Returning 1 tells libvterm that the property was handled.
        return 1;
    }
    static void output(const char* s, size_t len, void* user) {
        // Answers to the program's queries go back as input.
        auto* self = static_cast<Pty*>(user);
        [[maybe_unused]] ssize_t n = ::write(self->master_, s, len);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> child_env(const PtyOptions& o, const std::string& snap) {
    ChildEnv env;
    env.set("TERM", "xterm-256color");
    env.set("LC_ALL", "C.UTF-8");
    env.set("DOSCON_SNAP", snap);
    set_test_waits(env);
    for (const auto& [n, v] : o.env) env.set(n, v);
    // Removal comes last, so a name in both `env` and `unset` ends up unset.
    for (const std::string& n : o.unset) env.unset(n);
    return env.entries();
}

int colour_index(const VTermColor& c) {
    // The default colours are tested first, as a default colour also carries an indexed or direct
    // value that would otherwise be returned.
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;  // a direct colour: not one that this system sends
}

}  // namespace

// Sets up terminal, model and file watch before the fork, so that nothing the program does early
// is missed. This process keeps the slave side open too, which lets termios_now() work after the
// program has ended.
Pty::Pty(const std::string& program, const PtyOptions& options) : rows_(options.rows), cols_(options.cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty failed");
    // Close-on-exec keeps these descriptors out of the program; the copies made by dup2 in the
    // child do not inherit the flag.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Taken before the program exists, so these are the terminal's untouched settings.
    tcgetattr(slave_, &before_);

    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, PtyCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps the pointer and not a copy, so the table must outlive this constructor.
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = PtyCallbacks::settermprop;
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);

    snap_path_ = (snap_dir_.root() / "snap").string();
    notify_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch is on the folder because the snapshot file does not exist yet.
    if (notify_fd_ < 0 || inotify_add_watch(notify_fd_, snap_dir_.root().c_str(), IN_CREATE | IN_MODIFY) < 0)
        throw std::runtime_error("inotify failed");
    std::vector<std::string> env = child_env(options, snap_path_);
    std::vector<std::string> args{program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv = exec_array(args), envp = exec_array(env);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Only a session leader without a terminal can take one with TIOCSCTTY, so setsid must
        // come first.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

Pty::~Pty() {
    // A program still running is killed and then reaped, so that no zombie stays behind.
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        reap();
    }
    if (pidfd_ >= 0) close(pidfd_);
    if (notify_fd_ >= 0) close(notify_fd_);
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (vt_) vterm_free(vt_);
}

void Pty::send(std::string_view bytes) {
    size_t done = 0;
    // A write may take only part of the bytes; the loop goes on from there, and gives up silently
    // on an error other than an interruption.
    while (done < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

bool Pty::wait_for_key_wait(int deadline_ms) {
    // A wait that has already been answered does not count: with typed_at_ at 3, the fourth wait
    // record is needed.
    if (!wait_until([this] { return key_waits() > typed_at_; }, deadline_ms)) return false;
    // Brings the model up to date with output that was still in the pty when the record was seen.
    drain();
    return true;
}

bool Pty::type(std::string_view bytes, int deadline_ms) {
    if (!wait_for_key_wait(deadline_ms)) return false;
    // Noted before the bytes go out, so that a wait they lead to counts as a new one even if it
    // comes at once.
    typed_at_ = key_waits();
    send(bytes);
    return true;
}

// Reads what was added since the last call and returns the total so far. The offset, the
// unfinished line and the unfinished record carry over between calls, so a record may arrive in
// pieces.
int Pty::key_waits() const {
    const int fd = ::open(snap_path_.c_str(), O_RDONLY | O_CLOEXEC);
    // Until the program has made the file, the count stays as it is.
    if (fd < 0) return key_waits_;
    char buf[65536];
    for (;;) {
        const ssize_t n = pread(fd, buf, sizeof buf, snap_offset_);
        if (n <= 0) break;
        snap_offset_ += n;
        snap_partial_.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Whole lines only: a record's first line names its kind, "===" ends it.
    size_t start = 0;
    for (size_t end; (end = snap_partial_.find('\n', start)) != std::string::npos; start = end + 1) {
        // A wait counts once its record is whole, so that the screen it
        // holds is there to be read with it.
        const std::string_view line(snap_partial_.data() + start, end - start + 1);
        // The space tells a header from the closing line: "=== wait ..." starts a fresh record,
        // while "===" alone completes it.
        if (line.substr(0, 4) == "=== ") snap_record_.clear();
        snap_record_ += line;
        if (line == "===\n" && snap_record_.compare(0, 9, "=== wait ") == 0) {
            ++key_waits_;
            last_wait_ = snap_record_;
        }
    }
    // The tail without a line feed stays for the next call, which appends the rest of that line.
    snap_partial_.erase(0, start);
    return key_waits_;
}

Screen Pty::waited_screen() const {
    // Called for its effect on last_wait_, not for the count. Before the first finished wait the
    // result is a blank Screen.
    key_waits();
    std::vector<Screen> waits;
    Screen end;
    con::parse_snapshots(last_wait_, &waits, &end);
    return waits.empty() ? end : waits.back();
}

void Pty::drain() {
    pollfd p{master_, POLLIN, 0};
    // The timeout of 0 makes this stop as soon as nothing is ready, so it does not block on a
    // quiet program.
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
        char buf[4096];
        const ssize_t got = ::read(master_, buf, sizeof buf);
        if (got <= 0) break;
        output_.append(buf, static_cast<size_t>(got));
        vterm_input_write(vt_, buf, static_cast<size_t>(got));
    }
}

void Pty::signal(int sig) {
    // Once reaped, the number may belong to another process, so no signal is sent then.
    if (!exited_) kill(pid_, sig);
}

void Pty::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    // The model changes size before the kernel signals the new size to the program, so a redraw
    // meets a screen that already fits.
    vterm_set_size(vt_, rows, cols);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
}

// The bytes reach the model alone: the program does not see them and output_ does not record them.
void Pty::inject(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

void Pty::reap() {
    exit_code_ = wait_for_exit(pid_);
    exited_ = true;
}

// Handles one round of events. False means that waiting longer brings nothing: the program has
// ended or poll failed.
bool Pty::pump(int timeout_ms) {
    // The program's output, a record added to the snapshot file, its end.
    pollfd fds[3] = {{master_, POLLIN, 0}, {notify_fd_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
    // The pidfd of an ended process stays readable and would wake each poll at once, so it is left
    // out after the reaping.
    int nfds = exited_ || pidfd_ < 0 ? 2 : 3;
    int n = poll(fds, static_cast<nfds_t>(nfds), timeout_ms);
    if (n < 0) return errno == EINTR;
    if (n > 0 && (fds[1].revents & POLLIN)) {
        char events[4096];
        // The events are read just to clear the descriptor; key_waits() finds the new records from
        // the file itself.
        while (::read(notify_fd_, events, sizeof events) > 0) {
        }
    }
    if (n > 0 && (fds[0].revents & POLLIN)) {
        char buf[4096];
        ssize_t got = ::read(master_, buf, sizeof buf);
        if (got > 0) {
            output_.append(buf, static_cast<size_t>(got));
            vterm_input_write(vt_, buf, static_cast<size_t>(got));
            // Returning here puts output ahead of the program's end, which is noticed in a later
            // round.
            return true;
        }
    }
    if (nfds == 3 && n > 0 && (fds[2].revents & POLLIN)) {
        reap();
        drain();  // what the program wrote before it ended is still in the pty
        return false;
    }
    // A timeout with the program alive still returns true; after its end, false comes once poll
    // finds nothing more.
    return !exited_ || n > 0;
}

bool Pty::wait_until(const std::function<bool()>& done, int deadline_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(deadline_ms);
    for (;;) {
        // The condition is tested before the clock, so a deadline of 0 still gives it one chance.
        if (done()) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        // The last round may have drained the output that fulfils the condition, so it is tested
        // once more.
        if (!pump(static_cast<int>(left))) return done();
    }
}

bool Pty::wait_for_text(const std::string& text, int deadline_ms) {
    // Rows are joined by line feeds, so text that wraps onto the next row is not found as one
    // piece.
    return wait_until([&] { return screen_text().find(text) != std::string::npos; }, deadline_ms);
}

bool Pty::wait_exit(int deadline_ms) {
    wait_until([this] { return exited_; }, deadline_ms);
    return exited_;
}

PtyCell Pty::cell(int col, int row) const {
    VTermScreenCell c{};
    // Columns and rows count from 1 here and from 0 in libvterm.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    std::string ch;
    // A cell holds a base character and any combining ones, ended by a zero; each is appended as
    // UTF-8.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) {
        uint32_t cp = c.chars[i];
        if (cp < 0x80) {
            ch.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            ch.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            ch.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // U+2500 becomes E2 94 80: the top four bits, then six, then six.
            ch.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            ch.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            ch.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    // An untouched cell counts as a space, which keeps later text of the row in its column.
    if (ch.empty()) ch.push_back(' ');
    PtyCell out;
    out.ch = std::move(ch);
    out.fg = colour_index(c.fg);
    out.bg = colour_index(c.bg);
    out.blink = c.attrs.blink != 0;
    out.reverse = c.attrs.reverse != 0;
    return out;
}

std::string Pty::row_text(int row) const {
    std::string out;
    for (int col = 1; col <= cols_; ++col) out += cell(col, row).ch;
    size_t end = out.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : out.substr(0, end + 1);
}

std::string Pty::screen_text() const {
    std::string out;
    for (int row = 1; row <= rows_; ++row) {
        out += row_text(row);
        // Blank rows keep their line feed, so the n-th line is row n.
        out += '\n';
    }
    return out;
}

int Pty::cursor_col() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

int Pty::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

termios Pty::termios_now() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

bool same_settings(const termios& a, const termios& b) {
    // Compared field by field, which leaves out padding and the separately stored line speeds.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace harness
