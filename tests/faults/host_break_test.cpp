// Ctrl-C reaches a host program that is none of ours while it runs from a
// terminal: the terminal's interrupt is on for it, SIGINT ends it, doscmd
// takes it as a break (the batch file stops, ^C, status 130) and takes the
// terminal back in raw mode afterwards.
#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>
#include <string>

#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"
#include "harness/temp_tree.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

class HostBreak : public ::testing::Test {
protected:
    HostBreak() {
        c_ = tree_.dir("c");
        // Says when it runs, then waits far longer than any test.
        tree_.write("c/SLEEPER.EXE", "#!/bin/sh\necho RUNNING\nexec sleep 1000\n", fs::perms::owner_all);
        tree_.write("c/GO.BAT", "@ECHO OFF\r\nSLEEPER\r\nECHO AFTER THE PROGRAM\r\n");
    }
    harness::PtyOptions doscmd(const std::vector<std::string>& rest) const {
        harness::PtyOptions o;
        o.args = {"--mount", "C=" + c_.string()};
        o.args.insert(o.args.end(), rest.begin(), rest.end());
        return o;
    }

    harness::TempTree tree_{"host-break-"};
    fs::path c_;
};

TEST_F(HostBreak, CtrlCEndsTheHostProgramAndTheBatchFile) {
    harness::Pty pty(harness::program_path("doscmd"), doscmd({"/C", "GO"}));
    ASSERT_TRUE(pty.wait_for_text("RUNNING")) << pty.screen_text();
    pty.send("\x03");
    ASSERT_TRUE(pty.wait_exit()) << "the host program did not end at Ctrl-C:\n" << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 130);
    EXPECT_NE(pty.screen_text().find("^C"), std::string::npos) << pty.screen_text();
    EXPECT_EQ(pty.screen_text().find("AFTER THE PROGRAM"), std::string::npos) << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
}

TEST_F(HostBreak, AtThePromptTheTerminalIsRawAgainAfterIt) {
    harness::Pty pty(harness::program_path("doscmd"), doscmd({}));
    ASSERT_TRUE(pty.type("SLEEPER\r"));
    ASSERT_TRUE(pty.wait_for_text("RUNNING")) << pty.screen_text();
    // The host program has the terminal with its interrupt on.
    EXPECT_NE(pty.termios_now().c_lflag & ISIG, 0u);
    pty.send("\x03");
    ASSERT_TRUE(pty.type("ECHO back at the prompt\r")) << pty.screen_text();
    ASSERT_TRUE(pty.wait_for_text("\nback at the prompt")) << pty.screen_text();
    // Raw again: Ctrl-C is a key that doscmd reads.
    EXPECT_EQ(pty.termios_now().c_lflag & (ISIG | ICANON | ECHO), 0u);
    ASSERT_TRUE(pty.type("EXIT\r"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
}

}  // namespace
}  // namespace faults
