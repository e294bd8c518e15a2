// The whole tree ends with its owner, SIGKILL included: a host program in a
// drive leaves the four kinds of grandchildren a shell script leaves (in the
// background, an orphan whose parent has gone, one in a session of its own,
// one it waits for), and doscmd, killed, takes every one of them with it,
// also the init of the tree's namespace. As root, as the tests run in CI,
// and as an unprivileged user, as users run it; started as a shell with job
// control starts it and as a script without it does.
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/process_tree.h"
#include "harness/headless.h"
#include "harness/process_watch.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"
#include "harness/temp_tree.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using harness::Descendant;

constexpr uid_t kNobody = 65534;

// Drops to `uid` (and its group) unless it is root's; true on success.
bool become(uid_t uid) {
    if (uid == 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(uid) == 0 && setuid(uid) == 0;
}

// Whether the tree of `uid` gets a PID namespace here: the build makes one
// (see kEnclosesTree) and the kernel lets `uid` make one, directly as root,
// inside a user namespace of its own otherwise. Probed in a child, which
// then ends.
bool pid_namespace_possible(uid_t uid) {
    if (!con::kEnclosesTree) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        if (!become(uid)) _exit(2);
        const int flags = uid == 0 ? CLONE_NEWPID : CLONE_NEWUSER | CLONE_NEWPID;
        _exit(unshare(flags) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string command_line(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::replace(text.begin(), text.end(), '\0', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

struct Run {
    const char* starter;  // "job" or "plain"
    uid_t uid;
};

void PrintTo(const Run& r, std::ostream* os) { *os << r.starter << " as uid " << r.uid; }

class TreeEnd : public ::testing::TestWithParam<Run> {
protected:
    TreeEnd() {
        // Readable and runnable by the unprivileged user too.
        fs::permissions(tree_.root(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
        c_ = tree_.dir("c");
        fs::permissions(c_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::copy_file(harness::program_path("grandchildren"), c_ / "GRAND.EXE");
    }

    // doscmd running GRAND under the starter, as root or dropped to the
    // unprivileged user.
    std::unique_ptr<harness::Pty> start() const {
        harness::PtyOptions o;
        std::string program = harness::program_path("starter");
        if (GetParam().uid != 0) {
            o.args = {"--reuid=" + std::to_string(GetParam().uid), "--regid=" + std::to_string(GetParam().uid),
                      "--clear-groups", program};
            program = "/usr/bin/setpriv";
        }
        o.args.insert(o.args.end(), {GetParam().starter, harness::program_path("doscmd"), "--mount",
                                     "C=" + c_.string(), "/C", "GRAND"});
        return std::make_unique<harness::Pty>(program, o);
    }

    // Everything below the starter once the grandchildren run: doscmd
    // first; each of the four sleeps among them.
    static std::vector<Descendant> the_tree() {
        std::vector<Descendant> below = harness::descendants(getpid());
        if (below.empty()) return {};
        below.erase(below.begin());  // the starter
        return below;
    }

    // Kills doscmd with `sig` and checks that nothing of its tree is left
    // and the starter saw it end so.
    static void kill_owner(harness::Pty& pty, int sig) {
        ASSERT_TRUE(pty.wait_for_text("GRANDCHILDREN READY")) << pty.screen_text();
        const std::vector<Descendant> procs = the_tree();
        ASSERT_FALSE(procs.empty());
        ASSERT_EQ(procs.front().name, "doscmd");
        std::vector<std::string> sleeps;
        std::vector<pid_t> pids;
        for (const Descendant& p : procs) {
            pids.push_back(p.pid);
            const std::string line = command_line(p.pid);
            if (line.rfind("sleep ", 0) == 0) sleeps.push_back(line);
        }
        std::sort(sleeps.begin(), sleeps.end());
        ASSERT_EQ(sleeps, (std::vector<std::string>{"sleep 1001", "sleep 1002", "sleep 1003", "sleep 1004"}));
        harness::EndWatch watch(pids);
        ASSERT_EQ(kill(procs.front().pid, sig), 0);
        std::vector<std::string> left;
        // Generous: the orphans that the machine's own init adopts when doscmd
        // is gone may wait for it to reap them.
        if (!watch.all_ended(10000))
            for (pid_t pid : watch.running()) left.push_back(std::to_string(pid) + " " + command_line(pid));
        EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left) << " still run";
        for (pid_t pid : watch.running()) kill(pid, SIGKILL);  // what a failure left
        ASSERT_TRUE(pty.wait_for_text("[ended " + std::to_string(128 + sig) + "]")) << pty.screen_text();
    }

    harness::TempTree tree_{"tree-kill-"};
    fs::path c_;
};

TEST_P(TreeEnd, SigkillOfTheOwnerLeavesNothing) {
    if (!pid_namespace_possible(GetParam().uid))
        GTEST_SKIP() << "no PID namespace for this user here (or a sanitizer build): a SIGKILL of doscmd ends "
                        "only its children";
    const std::unique_ptr<harness::Pty> pty = start();
    kill_owner(*pty, SIGKILL);
}

TEST_P(TreeEnd, TerminatingSignalsLeaveNothingAndHandTheTerminalBack) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        const std::unique_ptr<harness::Pty> pty = start();
        kill_owner(*pty, sig);
        harness::expect_terminal_handed_back(*pty);
    }
}

// An unprivileged user's tree sits in a user namespace of its own: the
// user's ids stand for themselves in it, the files it makes are the user's,
// and it has no right the user lacks (a folder without write permission
// stays closed to it).
TEST(UnprivilegedTree, KeepsTheUsersIdsAndRights) {
    if (!pid_namespace_possible(kNobody)) GTEST_SKIP() << "no user namespace for an unprivileged user here";
    harness::TempTree tree("tree-user-");
    fs::permissions(tree.root(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const fs::path c = tree.dir("c");
    tree.write("c/ID.EXE", "#!/bin/sh\n{ id -u; id -g; cat /proc/self/uid_map; } > IDS.TXT\n",
               fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    tree.write("c/A.TXT", "copied");
    tree.write("c/GO.BAT", "ID\r\nCOPY A.TXT B.TXT\r\nCOPY A.TXT SHUT\r\n");
    tree.dir("c/SHUT");
    for (const fs::path& p : {c, c / "A.TXT", c / "GO.BAT", c / "ID.EXE", c / "SHUT"})
        ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0) << p;
    fs::permissions(c / "SHUT", fs::perms::owner_read | fs::perms::owner_exec);
    harness::PtyOptions o;
    o.args = {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody), "--clear-groups",
              harness::program_path("doscmd"), "--mount", "C=" + c.string(), "/C", "GO"};
    harness::Pty pty("/usr/bin/setpriv", o);
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_NE(pty.screen_text().find("Access denied"), std::string::npos) << pty.screen_text();
    EXPECT_FALSE(fs::exists(c / "SHUT" / "A.TXT"));
    std::ifstream in(c / "IDS.TXT");
    std::string uid, gid, map_inside, map_outside, map_count;
    in >> uid >> gid >> map_inside >> map_outside >> map_count;
    EXPECT_EQ(uid, "65534");
    EXPECT_EQ(gid, "65534");
    EXPECT_EQ(map_inside + " " + map_outside + " " + map_count, "65534 65534 1");  // its own user namespace
    struct stat st {};
    ASSERT_EQ(stat((c / "B.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
}

INSTANTIATE_TEST_SUITE_P(Starters, TreeEnd,
                         ::testing::Values(Run{"job", 0}, Run{"plain", 0}, Run{"job", kNobody},
                                           Run{"plain", kNobody}),
                         [](const auto& param_info) {
                             return std::string(param_info.param.starter) +
                                    (param_info.param.uid == 0 ? "_root" : "_unprivileged");
                         });

}  // namespace
}  // namespace faults
