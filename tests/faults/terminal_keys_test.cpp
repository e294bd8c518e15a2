// Keys that terminals send with Alt and Ctrl, typed at the checker and the
// installer on a pseudo-terminal: Esc followed at once by a key is an Alt
// chord, not Esc, and the modified cursor keys and Ctrl-J are keys of their
// own. None of them leaves the pager, answers the confirmation prompt or
// ends the install directory's field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disks.h"
#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"

namespace faults {
namespace {

// Alt-X, Alt-Y, Alt-N and Alt-Q as xterm, VTE, tmux and the Linux console
// send them; Esc Esc; Ctrl-Left, Ctrl-End, Ctrl-PgDn and Alt-Home (xterm),
// Ctrl-Home (rxvt), Alt-Left (Meta as an Esc before the key); Alt-Enter;
// Ctrl-J.
const std::vector<std::string> kChordsAndModifiedKeys = {
    "\x1bx", "\x1by", "\x1bn", "\x1bQ", "\x1b\x1b", "\x1b[1;5D", "\x1b[1;5F",
    "\x1b[6;5~", "\x1b[1;3H", "\x1b[7^", "\x1b\x1b[D", "\x1b\r", "\n",
};

std::string shown(const harness::Pty& pty) {
    return pty.screen_text() + "cursor " + std::to_string(pty.cursor_col()) + "," +
           std::to_string(pty.cursor_row());
}

// Types each key at a wait of its own and checks that the program waits
// again with the screen and the cursor as they were.
void expect_no_change(harness::Pty& pty) {
    ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
    const std::string before = shown(pty);
    for (const std::string& keys : kChordsAndModifiedKeys) {
        SCOPED_TRACE(::testing::PrintToString(keys));
        ASSERT_TRUE(pty.type(keys)) << pty.screen_text();
        ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
        EXPECT_EQ(shown(pty), before);
    }
}

harness::PtyOptions on(const Disks& disks, const std::vector<std::string>& args) {
    harness::PtyOptions o;
    o.args = args;
    o.env = disks.env();
    return o;
}

TEST(TerminalKeys, LeaveThePagerAsItStands) {
    Disks disks;
    harness::Pty pty(harness::program_path("duewatch"),
                     on(disks, {"DUEWATCH.VNT", "CALENDAR.VNT", "/365"}));
    ASSERT_TRUE(pty.wait_for_text("Press the Esc key to exit")) << pty.screen_text();
    expect_no_change(pty);
    ASSERT_TRUE(pty.type("\x1b"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 0);
    EXPECT_NE(pty.screen_text().find("MOXIL Company, 2150 Orchard Park Drive"), std::string::npos)
        << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
}

TEST(TerminalKeys, AnswerNotTheConfirmationPrompt) {
    Disks disks;
    harness::Pty pty(harness::program_path("plnsetup"), on(disks, {"C:"}));
    ASSERT_TRUE(pty.wait_for_text("Is this OK [Y/N]?")) << pty.screen_text();
    expect_no_change(pty);
    ASSERT_TRUE(pty.type("n"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 1);
    EXPECT_NE(pty.screen_text().find("Restart installation with correct drive designation."),
              std::string::npos)
        << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
}

TEST(TerminalKeys, EndNotTheInstallDirectoryField) {
    Disks disks;
    harness::Pty pty(harness::program_path("plnsetup"), on(disks, {"C:"}));
    ASSERT_TRUE(pty.wait_for_text("Is this OK [Y/N]?")) << pty.screen_text();
    ASSERT_TRUE(pty.type("Y"));
    ASSERT_TRUE(pty.wait_for_text("===> Install on: C:\\MOXIL")) << pty.screen_text();
    expect_no_change(pty);
    // Esc itself, after its pause, still ends the installation there.
    ASSERT_TRUE(pty.type("\x1b"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 1);
    EXPECT_NE(pty.screen_text().find("Aborting ..."), std::string::npos) << pty.screen_text();
    EXPECT_FALSE(fs::exists(disks.c() / "MOXIL"));
    harness::expect_terminal_handed_back(pty);
}

}  // namespace
}  // namespace faults
