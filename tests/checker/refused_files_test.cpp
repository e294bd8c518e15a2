// A refused data file: the screen shows what the checker always showed, and
// on a terminal one line per refused file follows on standard error once the
// terminal has been handed back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "checker_run.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"

namespace {

using checker_test::Event;
using checker_test::ScratchDir;
using checker_test::vnt;

const std::string kRefused =
    "duewatch: LF.VNT: not an event data file (its first line must be \"WATCHDUE data file\" with "
    "CR LF line ends; \"vnt check LF.VNT\" tells more)";

TEST(RefusedFiles, NamedBelowThePromptOnATerminal) {
    ScratchDir dir;
    dir.write("LF.VNT", "WATCHDUE data file\nDentist\n");
    dir.write("GOOD.VNT", vnt({{"Dentist", "Check-up", 1, 14, 0}}));
    harness::PtyOptions o;
    o.args = {"LF.VNT", "GOOD.VNT", "/30"};
    o.env = {{"DOSCON_DATE", "2027-01-05"}};
    o.rows = 40;  // room below the screen for what follows it
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.root());
    harness::Pty pty(harness::program_path("duewatch"), o);
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(pty.wait_for_text("Press any key to continue")) << pty.screen_text();
    EXPECT_EQ(pty.output().find("duewatch: LF.VNT"), std::string::npos);  // not while it runs
    ASSERT_TRUE(pty.type("x")) << pty.screen_text();  // keys that come while it draws are dropped
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
    // The screen's rows as the checker left them, then the line.
    int row = 1;
    while (row < 40 && pty.row_text(row).find("MOXIL Company, ") == std::string::npos) ++row;
    ASSERT_LT(row, 40) << pty.screen_text();
    EXPECT_EQ(pty.row_text(row + 1) + " " + pty.row_text(row + 2), kRefused) << pty.screen_text();
    EXPECT_NE(pty.output().find(kRefused), std::string::npos);
    EXPECT_EQ(pty.output().find("duewatch: GOOD.VNT"), std::string::npos);
}

TEST(RefusedFiles, WithoutATerminalTheScreenAloneIsTheRecord) {
    ScratchDir dir;
    dir.write("LF.VNT", "WATCHDUE data file\n");
    const harness::Result r = checker_test::run_checker(dir, {"LF.VNT", "/30"}, {"<Enter>"}, "2027-01-05");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err.find("duewatch:"), std::string::npos) << r.err;
    EXPECT_NE(r.waits.at(0).rows(4, 23).find("No events found within 30 days"), std::string::npos);
}

}  // namespace
