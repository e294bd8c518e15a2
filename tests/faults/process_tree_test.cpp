// The tree ends with the program that owns the terminal: killed by a
// terminating signal while it runs programs below it, the owner ends every
// one of them, ours or not, before it hands the terminal back; none is left
// a second later. The owner is started as a shell with job control starts
// it (leading a process group of its own) and as a script without job
// control does (leading nothing, in its starter's group, which must not be
// signalled); the starter outlives it, so that no hang-up from the end of
// the terminal's session does the owner's work.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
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

std::vector<std::string> names(const std::vector<Descendant>& procs) {
    std::vector<std::string> out;
    for (const Descendant& p : procs) out.push_back(p.name);
    return out;
}

class ProcessTree : public ::testing::TestWithParam<std::string> {
protected:
    // `program` with `args` under the starter in this test's mode.
    harness::PtyOptions under_starter(const std::string& program, const std::vector<std::string>& args) const {
        harness::PtyOptions o;
        o.args = {GetParam(), program};
        o.args.insert(o.args.end(), args.begin(), args.end());
        return o;
    }

    // The tree below the starter that `pty` runs: the owner first. Only what
    // this test started counts, whatever earlier tests left below the test
    // process. The init of the tree's namespace (where there is one) is left
    // out: tree_kill_test.cpp watches it.
    static std::vector<Descendant> owner_tree(const harness::Pty& pty) { return harness::job_descendants(pty.pid()); }

    // Sends `sig` to the owner alone and checks that the whole tree is gone
    // within a second, the starter is still there and the terminal is as it
    // was before (SIGKILL leaves no way to restore it).
    static void kill_owner_and_check(harness::Pty& pty, const std::vector<Descendant>& procs, int sig) {
        std::vector<pid_t> pids;
        for (const Descendant& p : procs) pids.push_back(p.pid);
        harness::EndWatch watch(pids);
        ASSERT_EQ(kill(procs.front().pid, sig), 0);
        EXPECT_TRUE(watch.all_ended(1000)) << ::testing::PrintToString(watch.running()) << " of "
                                           << ::testing::PrintToString(names(procs)) << " still run";
        ASSERT_TRUE(pty.wait_for_text("[ended " + std::to_string(128 + sig) + "]")) << pty.screen_text();
        if (sig != SIGKILL) harness::expect_terminal_handed_back(pty);
    }
};

// PLNSETUP runs DUESOON through doscmd, which runs DUEWATCH: the checker
// waits in its pager, three deep. SIGKILL, which no handler sees, is left to
// the backstop: each child dies with its parent.
TEST_P(ProcessTree, InstallerKilledDuringItsTestRunEndsTheWholeTree) {
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
        SCOPED_TRACE(sig);
        Disks disks;
        harness::PtyOptions o = under_starter(harness::program_path("plnsetup"), {"C:"});
        o.env = disks.env("A");
        harness::Pty pty(harness::program_path("starter"), o);
        for (auto [keys, text] : {std::pair{"", "Is this OK [Y/N]?"}, std::pair{"Y", "===> Install on:"},
                                  std::pair{"\r", "Batch Dir =>"}, std::pair{"\r", "Press a key when ready"}}) {
            pty.send(keys);
            ASSERT_TRUE(pty.wait_for_text(text)) << pty.screen_text();
        }
        // The release notes' second page at its pause, then the test run:
        // the checker's pager.
        pty.send(" ");
        ASSERT_TRUE(pty.wait_until([&] {
            const std::string screen = pty.screen_text();
            const size_t last_line = screen.find("See READ.ME2");
            return last_line != std::string::npos &&
                   screen.find("Press a key when ready", last_line) != std::string::npos;
        })) << pty.screen_text();
        pty.send(" ");
        ASSERT_TRUE(pty.wait_for_text("Press the Esc key to exit")) << pty.screen_text();
        const std::vector<Descendant> procs = owner_tree(pty);
        ASSERT_EQ(names(procs), (std::vector<std::string>{"plnsetup", "doscmd", "DUEWATCH.EXE"}))
            << ::testing::PrintToString(names(procs));
        kill_owner_and_check(pty, procs, sig);
    }
}

// A host program that is none of ours, ignores SIGTERM and SIGHUP and has
// left a daemon behind in a session of its own: doscmd, killed (or crashed),
// still ends them both.
TEST_P(ProcessTree, ForeignProgramsAndTheirDaemonsEndWithTheOwner) {
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(sig);
        Disks disks;
        std::filesystem::copy_file(harness::program_path("stubborn"), disks.c() / "STUBBORN.EXE");
        harness::Pty pty(harness::program_path("starter"),
                         under_starter(harness::program_path("doscmd"), disks.doscmd_args({"/C", "C:\\STUBBORN"})));
        ASSERT_TRUE(pty.wait_for_text("STUBBORN READY")) << pty.screen_text();
        const std::vector<Descendant> procs = owner_tree(pty);
        // doscmd, the program, its daemon (adopted by doscmd) and the daemon's
        // parent, which has ended and waits to be reaped.
        ASSERT_EQ(procs.size(), 4u) << ::testing::PrintToString(names(procs));
        kill_owner_and_check(pty, procs, sig);
    }
}

INSTANTIATE_TEST_SUITE_P(Starters, ProcessTree, ::testing::Values("job", "plain"),
                         [](const auto& param_info) { return param_info.param; });

}  // namespace
}  // namespace faults
