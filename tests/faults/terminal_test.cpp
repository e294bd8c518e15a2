// The checker and the installer on a pseudo-terminal through what a
// terminal can do to them: terminating signals and a crashing child leave
// the terminal as it was and the cursor visible; a stop under a job-control
// shell and the continue, and resizes to 80 x 24, 40 x 10 and back (the view
// of the same screen each time), leave them working to their normal end.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "disks.h"
#include "harness/case_name.h"
#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"
#include "harness/view_check.h"

namespace faults {
namespace {

using harness::expect_terminal_handed_back;

// The pager's Esc comes alone: the decoder takes it after its pause.
constexpr const char* kEsc = "\x1b";
constexpr const char* kPgDn = "\x1b[6~";

// Types `keys` at the program's next wait for a key (a key typed while a
// page is drawn would be discarded) and waits until the screen shows `text`.
bool step(harness::Pty& pty, const std::string& keys, const std::string& text) {
    return pty.type(keys) && pty.wait_for_text(text);
}

// Types `keys` at the next wait and waits until the screen's row `row`
// differs from what it held then.
bool step_to_new_row(harness::Pty& pty, const std::string& keys, int row) {
    if (!pty.wait_for_key_wait()) return false;
    const std::string before = pty.row_text(row);
    return pty.type(keys) && pty.wait_until([&] { return pty.row_text(row) != before; });
}

struct ProgramCase {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::string ready;                               // on the screen once it waits
    std::function<bool(harness::Pty&)> to_the_end;   // keys from the ready screen on
    int exit_code;
    std::string last_text;                           // on the screen at the end
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

std::vector<ProgramCase> programs() {
    return {
        {"checker", harness::program_path("duewatch"), {"DUEWATCH.VNT", "CALENDAR.VNT", "/365"},
         "Press the Esc key to exit",
         [](harness::Pty& pty) { return step_to_new_row(pty, kPgDn, 5) && step(pty, kEsc, "MOXIL Company"); },
         0, "MOXIL Company, 2150 Orchard Park Drive"},
        {"installer", harness::program_path("plnsetup"), {"C:"}, "Is this OK [Y/N]?",
         [](harness::Pty& pty) {
             return step(pty, "Y", "===> Install on:") && step(pty, "\r", "Batch Dir =>") &&
                    step(pty, "\r", "Press a key when ready") && step_to_new_row(pty, " ", 5) &&
                    step(pty, " ", "Press the Esc key to exit") &&
                    step(pty, kEsc, "File installation is complete");
         },
         0, "File installation is complete"},
    };
}

class Terminal : public ::testing::TestWithParam<ProgramCase> {
protected:
    harness::PtyOptions options(const std::string& comspec = "") const {
        harness::PtyOptions o;
        o.args = GetParam().args;
        o.env = disks_.env("A", comspec);
        return o;
    }
    void finish(harness::Pty& pty) const {
        const ProgramCase& c = GetParam();
        ASSERT_TRUE(c.to_the_end(pty)) << pty.screen_text();
        ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
        EXPECT_EQ(pty.exit_code(), c.exit_code) << pty.screen_text();
        EXPECT_NE(pty.screen_text().find(c.last_text), std::string::npos) << pty.screen_text();
        expect_terminal_handed_back(pty);
    }
    Disks disks_;
};

// Ended by a signal, the program hands the terminal back below its screen,
// the rest of the terminal in the default colours, so that the shell's next
// line lands on neither the pager's rule nor its help line.
TEST_P(Terminal, TerminatingSignalsHandTheTerminalBack) {
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(sig);
        harness::Pty pty(GetParam().program, options());
        ASSERT_TRUE(pty.wait_for_text(GetParam().ready)) << pty.screen_text();
        ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
        const int last = harness::last_row_in_use(pty);
        const std::string last_text = pty.row_text(last);
        pty.signal(sig);
        ASSERT_TRUE(pty.wait_exit());
        EXPECT_EQ(pty.exit_code(), 128 + sig);
        expect_terminal_handed_back(pty);
        harness::expect_handed_back_below(pty, last, last_text);
    }
}

TEST_P(Terminal, StoppedAndContinuedGoesOnWithTheScreenWhole) {
    harness::PtyOptions o = options();
    o.args.insert(o.args.begin(), GetParam().program);
    harness::Pty pty(harness::program_path("job_shell"), o);
    ASSERT_TRUE(pty.wait_for_text(GetParam().ready)) << pty.screen_text();
    const std::string whole = pty.screen_text();

    pty.signal(SIGTSTP);
    ASSERT_TRUE(pty.wait_for_text("[stopped]")) << pty.screen_text();
    expect_terminal_handed_back(pty);

    pty.signal(SIGCONT);
    ASSERT_TRUE(pty.wait_until([&] { return pty.screen_text() == whole; })) << pty.screen_text();
    EXPECT_FALSE(harness::same_settings(pty.termios_before(), pty.termios_now()));
    finish(pty);
}

// Ctrl-Z, which the raw terminal reads as a byte, stops the whole tree as
// the terminal's own suspend key does: every process below the job shell is
// stopped by the time the shell learns of it, the terminal is as it was
// before, and its line lands below the screen on cells in the default
// colours. Continued, the screen is whole again and the program goes on.
TEST_P(Terminal, CtrlZStopsTheTreeAndTheContinueRedrawsIt) {
    harness::PtyOptions o = options();
    o.args.insert(o.args.begin(), GetParam().program);
    harness::Pty pty(harness::program_path("job_shell"), o);
    ASSERT_TRUE(pty.wait_for_text(GetParam().ready)) << pty.screen_text();
    ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
    const std::string whole = pty.screen_text();
    const int last = harness::last_row_in_use(pty);

    pty.send("\x1a");
    ASSERT_TRUE(pty.wait_for_text("[stopped]")) << pty.screen_text();
    ASSERT_NO_FATAL_FAILURE(harness::expect_job_stopped(pty));
    expect_terminal_handed_back(pty);
    int stopped_row = 0;
    for (int row = 1; row <= 25; ++row)
        if (pty.row_text(row) == "[stopped]") stopped_row = row;
    // Below the screen: below its last row, or on the bottom row once the
    // terminal scrolled it up.
    EXPECT_GT(stopped_row, std::min(last, 23)) << pty.screen_text();
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(pty.cell(col, stopped_row).bg, -1) << col;

    pty.signal(SIGCONT);
    ASSERT_TRUE(pty.wait_until([&] { return pty.screen_text() == whole; })) << pty.screen_text();
    EXPECT_FALSE(harness::same_settings(pty.termios_before(), pty.termios_now()));
    finish(pty);
}

TEST_P(Terminal, ResizedShowsTheViewAndGoesOn) {
    harness::Pty pty(GetParam().program, options());
    ASSERT_TRUE(pty.wait_for_text(GetParam().ready)) << pty.screen_text();
    ASSERT_TRUE(pty.wait_for_key_wait());
    for (auto [height, width] : {std::pair{24, 80}, std::pair{10, 40}, std::pair{25, 80}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        pty.resize(height, width);
        pty.inject("\x1b[0m\x1b[2J");
        // The view of the same screen, and nothing else, once the redraw is in.
        ASSERT_TRUE(pty.wait_until([&] { return bool(harness::shows_view(pty)); })) << harness::shows_view(pty);
        if (height == 24) {
            EXPECT_NE(pty.screen_text().find(GetParam().ready), std::string::npos);
        }
    }
    finish(pty);
}

INSTANTIATE_TEST_SUITE_P(Programs, Terminal, ::testing::ValuesIn(programs()),
                         harness::CaseName());

// A command interpreter that crashes under the installer's first COPY: the
// installer says which file failed and ends with exit code 1; the terminal
// is handed back whole.
TEST(TerminalInstaller, ACrashingInterpreterEndsTheInstallation) {
    Disks disks;
    harness::PtyOptions o;
    o.args = {"C:"};
    o.env = disks.env("A", harness::program_path("crashing_shell"));
    harness::Pty pty(harness::program_path("plnsetup"), o);
    ASSERT_TRUE(pty.wait_for_text("Is this OK [Y/N]?")) << pty.screen_text();
    ASSERT_TRUE(step(pty, "Y", "===> Install on:")) << pty.screen_text();
    ASSERT_TRUE(pty.type("\r"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 1);
    EXPECT_NE(pty.screen_text().find("crashing_shell: crashing"), std::string::npos) << pty.screen_text();
    EXPECT_NE(pty.screen_text().find("Error copying PLANORIX.EXE.  Installation not complete."),
              std::string::npos)
        << pty.screen_text();
    expect_terminal_handed_back(pty);
    EXPECT_FALSE(fs::exists(disks.c() / "MOXIL" / "PLANORIX.EXE"));
}

// A terminal that cannot move the cursor (TERM dumb or unset): the checker
// runs as without a terminal, says so once, sends no control sequence, reads
// its keys a line at a time, and writes the last screen as text at the end.
TEST(TerminalDumb, RunsAsWithoutATerminalAndSaysSoOnce) {
    for (const char* term : {"dumb", ""}) {
        SCOPED_TRACE(*term ? term : "unset");
        Disks disks;
        harness::PtyOptions o;
        o.args = {"DUEWATCH.VNT", "CALENDAR.VNT", "/365"};
        o.env = disks.env();
        if (*term)
            o.env.emplace_back("TERM", term);
        else
            o.unset.push_back("TERM");
        harness::Pty pty(harness::program_path("duewatch"), o);
        ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
        pty.send("\x1b\n");  // Esc, on a line of its own
        ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
        EXPECT_EQ(pty.exit_code(), 0);
        const std::string& out = pty.output();
        const std::string notice = std::string("duewatch: TERM is ") + (*term ? "dumb" : "not set") +
                                   ", so no screen is drawn; it is written as text at the end.";
        ASSERT_NE(out.find(notice), std::string::npos) << out;
        EXPECT_EQ(out.find(notice, out.find(notice) + 1), std::string::npos) << out;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
        EXPECT_NE(out.find("DUEWATCH - Duewatcher by MOXIL"), std::string::npos) << out;
        EXPECT_NE(out.find("MOXIL Company, 2150 Orchard Park Drive"), std::string::npos) << out;
        EXPECT_TRUE(harness::same_settings(pty.termios_before(), pty.termios_now()));
    }
}

}  // namespace
}  // namespace faults
