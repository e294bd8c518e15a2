// con_probe on a pseudo-terminal, read back through libvterm: what a real
// terminal shows, the keys it sends, and the terminal handed back intact.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"
#include "harness/view_check.h"

namespace {

using harness::expect_terminal_handed_back;

std::string probe_path() { return harness::program_path("con_probe"); }

harness::PtyOptions probe_args(std::vector<std::string> args) {
    harness::PtyOptions o;
    o.args = std::move(args);
    return o;
}

// The ANSI palette index that a DOS colour should arrive as.
int ansi_index(int dos) { return (dos & 8) | (dos & 2) | ((dos & 1) << 2) | ((dos & 4) >> 2); }

TEST(Pty, EveryColourPairAndBlinkAsTheScreenHoldsThem) {
    harness::Pty pty(probe_path(), probe_args({"colours"}));
    ASSERT_TRUE(pty.wait_for_text("READY")) << pty.screen_text();
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
            for (int blink = 0; blink < 2; ++blink) {
                harness::PtyCell c = pty.cell(fg + 1 + 16 * blink, bg + 1);
                SCOPED_TRACE("fg " + std::to_string(fg) + " bg " + std::to_string(bg) +
                             " blink " + std::to_string(blink));
                EXPECT_EQ(c.ch, "\u2550");
                EXPECT_EQ(c.fg, ansi_index(fg));
                EXPECT_EQ(c.bg, ansi_index(bg));
                EXPECT_EQ(c.blink, blink == 1);
            }
    EXPECT_EQ(pty.cursor_row(), 10);
    EXPECT_EQ(pty.cursor_col(), 6);
    pty.send("x");
    ASSERT_TRUE(pty.wait_exit());
    EXPECT_EQ(pty.exit_code(), 0);
    expect_terminal_handed_back(pty);
    // The shell's prompt comes on a fresh line below the last row with text.
    EXPECT_EQ(pty.cursor_row(), 11);
    EXPECT_EQ(pty.cursor_col(), 1);
    EXPECT_EQ(pty.row_text(10), "READY");
}

struct KeyCase {
    const char* family;
    std::string bytes;
    std::string codes;  // what con_probe prints: each key byte read
};

TEST(Pty, KeySequencesOfEachTerminalFamily) {
    const std::vector<KeyCase> cases = {
        {"xterm", "\x1b[A\x1bOB\x1b[1;5C\x1b[D", "0 72 0 80 0 116 0 75"},
        {"xterm", "\x1b[1;3H\x1b[6;5~\x1b[1;2D\x1b[Z", "0 151 0 118 0 75 0 15"},
        {"xterm", "\x1b[H\x1b[F\x1bOP\x1b[15~\x1b[21~", "0 71 0 79 0 59 0 63 0 68"},
        {"xterm", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "0 82 0 83 0 73 0 81"},
        {"tmux", "\x1b[1~\x1b[4~\x1bOQ\x1b[17~", "0 71 0 79 0 60 0 64"},
        {"linux", "\x1b[[A\x1b[[E\x1b[1~\x1b[4~", "0 59 0 63 0 71 0 79"},
        {"rxvt", "\x1b[7~\x1b[8~\x1b[11~\x1b[a", "0 71 0 79 0 59 0 72"},
        {"plain", "A\x7f\r\xc3\xa9\x1b[99~z", "65 8 13 130 122"},
        // Alt chords, Esc Esc, a line feed (Ctrl-J) and NUL (Ctrl-@).
        {"alt", std::string("\x1bx\x1b" "5\x1b\x1b\x1b\x1b[D\n\0", 12), "0 45 0 124 0 1 0 155 10 0 3"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.family);
        harness::Pty pty(probe_path(), probe_args({"keys"}));
        ASSERT_TRUE(pty.wait_for_text("READY"));
        pty.send(c.bytes);
        pty.send("q");
        ASSERT_TRUE(pty.wait_for_text("END")) << pty.screen_text();
        EXPECT_EQ(pty.row_text(2), c.codes + " 113 END");
        ASSERT_TRUE(pty.wait_exit());
    }
}

// The pause is short: from the Esc sent to its code on the screen takes far
// less than the time between two keys that a person types, even on a loaded
// machine (the quickest of five).
TEST(Pty, LoneEscArrivesAfterAPause) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBoundMs = 200;
    harness::Pty pty(probe_path(), probe_args({"keys"}));
    ASSERT_TRUE(pty.wait_for_text("READY"));
    std::string codes;
    Clock::duration quickest = Clock::duration::max();
    for (int i = 0; i < 5; ++i) {
        codes += codes.empty() ? "27" : " 27";
        const Clock::time_point sent = Clock::now();
        pty.send("\x1b");
        ASSERT_TRUE(pty.wait_until([&] { return pty.row_text(2) == codes; })) << pty.screen_text();
        quickest = std::min(quickest, Clock::now() - sent);
    }
    const int quickest_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(quickest).count());
    EXPECT_LT(quickest_ms, kBoundMs);
    RecordProperty("quickest_ms", quickest_ms);
    pty.send("q");
    ASSERT_TRUE(pty.wait_for_text("END"));
    EXPECT_EQ(pty.row_text(2), codes + " 113 END");
}

TEST(Pty, CtrlCIsABreakThatEndsAProgramWithoutHandler) {
    harness::Pty pty(probe_path(), probe_args({"wait"}));
    ASSERT_TRUE(pty.wait_for_text("WAITING"));
    pty.send("\x03");
    ASSERT_TRUE(pty.wait_exit());
    EXPECT_EQ(pty.exit_code(), 0);
    EXPECT_EQ(pty.screen_text().find("GOT"), std::string::npos);
    expect_terminal_handed_back(pty);
}

TEST(Pty, BreakEndsALongSleepAtOnce) {
    harness::Pty pty(probe_path(), probe_args({"sleep", "600000"}));
    ASSERT_TRUE(pty.wait_for_text("SLEEPING"));
    pty.send("\x03");
    ASSERT_TRUE(pty.wait_exit());  // long before the ten minutes
    EXPECT_EQ(pty.exit_code(), 0);
    EXPECT_EQ(pty.screen_text().find("AWAKE"), std::string::npos);
    expect_terminal_handed_back(pty);
}

TEST(Pty, BreakHandlerThatResumesKeepsTheProgramRunning) {
    harness::Pty pty(probe_path(), probe_args({"resume"}));
    ASSERT_TRUE(pty.wait_for_text("WAITING"));
    pty.send("\x03");
    ASSERT_TRUE(pty.wait_for_text("BREAK"));
    pty.signal(SIGINT);
    ASSERT_TRUE(pty.wait_for_text("BREAK BREAK"));
    pty.send("k");
    ASSERT_TRUE(pty.wait_exit());
    EXPECT_EQ(pty.exit_code(), 3);
    EXPECT_EQ(pty.row_text(2), "BREAK BREAK GOT 107");
    expect_terminal_handed_back(pty);
}

TEST(Pty, FatalSignalsHandTheTerminalBack) {
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(sig);
        harness::Pty pty(probe_path(), probe_args({"wait"}));
        ASSERT_TRUE(pty.wait_for_text("WAITING"));
        pty.signal(sig);
        ASSERT_TRUE(pty.wait_exit());
        EXPECT_EQ(pty.exit_code(), 128 + sig);
        expect_terminal_handed_back(pty);
    }
}

TEST(Pty, ACrashHandsTheTerminalBack) {
    harness::Pty pty(probe_path(), probe_args({"crash"}));
    ASSERT_TRUE(pty.wait_exit());
    EXPECT_EQ(pty.exit_code(), 128 + SIGSEGV);
    EXPECT_NE(pty.screen_text().find("CRASHING"), std::string::npos) << pty.screen_text();
    expect_terminal_handed_back(pty);
}

// The child is no owner: its crash leaves the terminal raw for the parent,
// which still reads a single key without Enter.
TEST(Pty, ACrashingChildLeavesTheTerminalToItsParent) {
    harness::Pty pty(probe_path(), probe_args({"crashchild"}));
    ASSERT_TRUE(pty.wait_for_text("child status 139")) << pty.screen_text();
    EXPECT_FALSE(harness::same_settings(pty.termios_before(), pty.termios_now()));
    pty.send("k");
    ASSERT_TRUE(pty.wait_for_text("GOT 107")) << pty.screen_text();
    ASSERT_TRUE(pty.wait_exit());
    EXPECT_EQ(pty.exit_code(), 0);
    expect_terminal_handed_back(pty);
}

// Under a shell with job control: stopped, the terminal is as it was before
// the start; continued, raw again and the screen whole, the shell's notice
// drawn over.
TEST(Pty, StopAndContinueUnderAJobShell) {
    harness::PtyOptions o = probe_args({probe_path(), "colours"});
    harness::Pty pty(harness::program_path("job_shell"), o);
    ASSERT_TRUE(pty.wait_for_text("READY"));
    const std::string whole = pty.screen_text();

    pty.signal(SIGTSTP);
    ASSERT_TRUE(pty.wait_for_text("[stopped]")) << pty.screen_text();
    EXPECT_TRUE(harness::same_settings(pty.termios_before(), pty.termios_now()));
    EXPECT_TRUE(pty.cursor_visible());

    pty.signal(SIGCONT);
    ASSERT_TRUE(pty.wait_until([&] { return pty.screen_text() == whole; })) << pty.screen_text();
    EXPECT_FALSE(harness::same_settings(pty.termios_before(), pty.termios_now()));
    pty.send("x");
    ASSERT_TRUE(pty.wait_exit());
    EXPECT_EQ(pty.exit_code(), 0);
    expect_terminal_handed_back(pty);
}

// Without a job-control shell (the program leads its own session) the
// system discards the stop: the program goes on with the terminal raw.
TEST(Pty, AStopThatCannotStopKeepsTheTerminalRaw) {
    harness::Pty pty(probe_path(), probe_args({"wait"}));
    ASSERT_TRUE(pty.wait_for_text("WAITING"));
    const size_t before = pty.output().size();
    pty.signal(SIGTSTP);
    // The hand-back shows the cursor: the signal has been handled.
    ASSERT_TRUE(pty.wait_until([&] { return pty.output().size() > before; }));
    pty.send("k");
    ASSERT_TRUE(pty.wait_for_text("GOT 107")) << pty.screen_text();
    ASSERT_TRUE(pty.wait_exit());
    expect_terminal_handed_back(pty);
}

TEST(Pty, ChildDrawsOnTheSameTerminal) {
    harness::Pty pty(probe_path(), probe_args({"share"}));
    ASSERT_TRUE(pty.wait_for_text("cursor after child: 10 5, status 0")) << pty.screen_text();
    EXPECT_EQ(pty.row_text(1), "parent before");
    EXPECT_EQ(pty.row_text(3), "child wrote this");
    EXPECT_EQ(pty.cell(1, 3).fg, ansi_index(14));
    EXPECT_EQ(pty.row_text(5), "         P");
    pty.send("x");
    ASSERT_TRUE(pty.wait_exit());
    expect_terminal_handed_back(pty);
}

TEST(Pty, StandardOutputOnTheTerminalGoesIntoTheScreen) {
    harness::Pty pty(probe_path(), probe_args({"stdout", "hello there"}));
    ASSERT_TRUE(pty.wait_exit());
    EXPECT_EQ(pty.row_text(1), "hello there");
    EXPECT_EQ(pty.cursor_row(), 2);
    expect_terminal_handed_back(pty);
}

TEST(Pty, SmallTerminalShowsWhatFitsAndSaysSoAtTheEnd) {
    harness::PtyOptions o = probe_args({"colours"});
    o.rows = 12;
    o.cols = 20;
    harness::Pty pty(probe_path(), o);
    ASSERT_TRUE(pty.wait_for_text("READY"));
    // Row 1 holds 32 cells of the grid; the terminal shows its first 20.
    EXPECT_EQ(pty.cell(20, 1).ch, "\u2550");
    EXPECT_EQ(pty.cell(20, 1).fg, ansi_index(3));
    EXPECT_TRUE(pty.cell(20, 1).blink);
    EXPECT_EQ(pty.row_text(2).size(), 20 * std::string("\u2550").size());
    pty.send("x");
    ASSERT_TRUE(pty.wait_exit());
    EXPECT_EQ(pty.exit_code(), 0);
    std::string notice = "smaller than 80 x 25";
    EXPECT_NE(pty.output().find(notice), std::string::npos);
    EXPECT_EQ(pty.output().find(notice), pty.output().rfind(notice));
    expect_terminal_handed_back(pty);
}

TEST(Pty, RedrawsWholeAfterContinueAndResize) {
    harness::Pty pty(probe_path(), probe_args({"colours"}));
    ASSERT_TRUE(pty.wait_for_text("READY"));
    pty.inject("\x1b[0m\x1b[2J");
    ASSERT_EQ(pty.row_text(10), "");
    pty.signal(SIGCONT);
    ASSERT_TRUE(pty.wait_until([&] { return pty.row_text(10) == "READY"; })) << pty.screen_text();
    EXPECT_EQ(pty.cell(17, 1).ch, "\u2550");
    EXPECT_TRUE(pty.cell(17, 1).blink);

    pty.resize(30, 100);
    pty.inject("\x1b[0m\x1b[2J");
    ASSERT_TRUE(pty.wait_until([&] { return pty.row_text(10) == "READY"; })) << pty.screen_text();
    EXPECT_EQ(pty.cell(32, 8).bg, ansi_index(7));
    pty.send("x");
    ASSERT_TRUE(pty.wait_exit());
    expect_terminal_handed_back(pty);
    EXPECT_EQ(pty.output().find("smaller than"), std::string::npos);
}

// 80 x 24, 40 x 10 and back: each time what fits of the same screen, in its
// colours, and nothing else.
// On a smaller terminal the view of the same screen: the colour grid's eight
// rows stay on top with their colours, READY (the cursor's row) below them,
// and below 80 x 20 the notice on the last row.
TEST(Pty, ResizesShowTheViewOfTheSameScreen) {
    harness::Pty pty(probe_path(), probe_args({"colours"}));
    ASSERT_TRUE(pty.wait_for_text("READY"));
    ASSERT_TRUE(pty.wait_for_key_wait());
    using Cells = std::vector<std::vector<std::tuple<std::string, int, int, bool>>>;
    const auto cells = [&](int rows, int cols) {
        Cells out(static_cast<size_t>(rows));
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= cols; ++col) {
                const harness::PtyCell c = pty.cell(col, row);
                out[row - 1].emplace_back(c.ch, c.fg, c.bg, c.blink);
            }
        return out;
    };
    const Cells grid = cells(8, 80);

    for (auto [rows, cols] : {std::pair{24, 80}, std::pair{10, 40}, std::pair{25, 80}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        Cells fits = grid;
        for (auto& row : fits) row.resize(static_cast<size_t>(cols));
        pty.resize(rows, cols);
        pty.inject("\x1b[0m\x1b[2J");
        ASSERT_TRUE(pty.wait_until([&] { return cells(8, cols) == fits && harness::shows_view(pty); }))
            << harness::shows_view(pty);
        // The empty row above READY goes first when rows are few.
        EXPECT_EQ(pty.row_text(rows == 10 ? 9 : 10), "READY");
        EXPECT_EQ(pty.row_text(rows).rfind("Terminal 40x10 too small: needs 80x20", 0) == 0, rows == 10);
    }
    pty.send("x");
    ASSERT_TRUE(pty.wait_exit());
    EXPECT_EQ(pty.exit_code(), 0);
    expect_terminal_handed_back(pty);
}

}  // namespace
