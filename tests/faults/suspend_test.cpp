// A stop of the tree from wherever it comes: SIGTSTP sent from outside to
// its first program alone or to the checker three deep alone stops every
// program of it, as Ctrl-Z does at doscmd's prompt; the continue brings the
// screen back whole. Where the tree leads its session there is no shell to
// stop to, and Ctrl-Z does nothing, not even count as a key.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "disks.h"
#include "harness/headless.h"
#include "harness/process_watch.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"

namespace faults {
namespace {

using harness::Descendant;

// doscmd runs the checker, which waits in its pager: SIGTSTP to one of the
// two alone, from outside, stops both, and so does Ctrl-Z that the checker
// reads (where the checker runs in the tree's own process id namespace, the
// stop reaches doscmd through its wait for the checker).
TEST(Suspend, SigtstpToOneProgramOfTheTreeStopsAllOfIt) {
    for (const char* target : {"doscmd", "DUEWATCH.EXE", "Ctrl-Z"}) {
        SCOPED_TRACE(target);
        Disks disks;
        harness::PtyOptions o;
        o.args = disks.doscmd_args({"/C", "A:\\DUEWATCH A:\\DUEWATCH.VNT A:\\CALENDAR.VNT /365"});
        o.args.insert(o.args.begin(), harness::program_path("doscmd"));
        harness::Pty pty(harness::program_path("job_shell"), o);
        ASSERT_TRUE(pty.wait_for_text("Press the Esc key to exit")) << pty.screen_text();
        ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
        const std::string whole = pty.screen_text();
        const std::vector<Descendant> tree = harness::job_descendants(pty.pid());
        ASSERT_EQ(tree.size(), 2u);
        if (std::string(target) == "Ctrl-Z") pty.send("\x1a");
        for (const Descendant& p : tree) {
            if (p.name == target) {
                ASSERT_EQ(kill(p.pid, SIGTSTP), 0);
            }
        }

        ASSERT_TRUE(pty.wait_for_text("[stopped]")) << pty.screen_text();
        harness::expect_job_stopped(pty);
        harness::expect_terminal_handed_back(pty);

        pty.signal(SIGCONT);
        ASSERT_TRUE(pty.wait_until([&] { return pty.screen_text() == whole; })) << pty.screen_text();
        ASSERT_TRUE(pty.type("\x1b"));
        ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
        EXPECT_EQ(pty.exit_code(), 0);
        harness::expect_terminal_handed_back(pty);
    }
}

// At doscmd's prompt Ctrl-Z stops doscmd; continued, the prompt takes the
// next command.
TEST(Suspend, CtrlZAtDoscmdsPrompt) {
    Disks disks;
    harness::PtyOptions o;
    o.args = disks.doscmd_args({});
    o.args.insert(o.args.begin(), harness::program_path("doscmd"));
    harness::Pty pty(harness::program_path("job_shell"), o);
    ASSERT_TRUE(pty.wait_for_text("A:\\>")) << pty.screen_text();
    ASSERT_TRUE(pty.type("\x1a"));
    ASSERT_TRUE(pty.wait_for_text("[stopped]")) << pty.screen_text();
    harness::expect_job_stopped(pty);
    harness::expect_terminal_handed_back(pty);

    pty.signal(SIGCONT);
    ASSERT_TRUE(pty.wait_until([&] { return pty.screen_text().find("[stopped]") == std::string::npos; }))
        << pty.screen_text();
    pty.send("ECHO again\r");  // still the wait that Ctrl-Z came in
    ASSERT_TRUE(pty.wait_until([&] {
        const std::string s = pty.screen_text();
        return s.find("ECHO again\nagain\n") != std::string::npos;
    })) << pty.screen_text();
    ASSERT_TRUE(pty.type("EXIT\r"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
}

// Leading its own session, the program has no shell above it: Ctrl-Z is
// neither a stop nor a key, and the terminal stays raw.
TEST(Suspend, CtrlZWithoutAShellToStopToDoesNothing) {
    harness::PtyOptions o;
    o.args = {"keys"};
    harness::Pty pty(harness::program_path("con_probe"), o);
    ASSERT_TRUE(pty.wait_for_text("READY")) << pty.screen_text();
    ASSERT_TRUE(pty.type("\x1a"));
    pty.send("a");  // the same wait: Ctrl-Z gave it nothing
    ASSERT_TRUE(pty.wait_for_text("97")) << pty.screen_text();
    EXPECT_EQ(pty.row_text(2), "97") << pty.screen_text();
    EXPECT_FALSE(harness::same_settings(pty.termios_before(), pty.termios_now()));
    ASSERT_TRUE(pty.type("q"));
    ASSERT_TRUE(pty.wait_exit());
    harness::expect_terminal_handed_back(pty);
}

}  // namespace
}  // namespace faults
