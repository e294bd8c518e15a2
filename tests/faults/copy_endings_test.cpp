// COPY ended from outside: killed by SIGTERM or SIGKILL at random moments
// of a large copy, stopped by Ctrl-C in a terminal, and under a file-size
// limit with SIGXFSZ at its default action. The target is whole or absent
// afterwards and nothing else is left in its directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/temp_tree.h"
#include "kill_moment.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

constexpr size_t kBig = 32u << 20;

// Starts doscmd headless with no keys and everything it says thrown away.
pid_t start_doscmd(const fs::path& drive, const std::string& command) {
    return harness::start_in_background({harness::program_path("doscmd"), "--mount", "C=" + drive.string(), "/C", command},
                                        {{"DOSCON_KEYS", "/dev/null"}});
}

TEST(CopyKilled, TheTargetIsWholeOrAbsentAndNothingElseStays) {
    harness::TempTree tree("killed-");
    std::string data(kBig, '\0');
    std::mt19937 random(20261222);
    for (size_t i = 0; i < data.size(); i += 4096) data[i] = static_cast<char>('a' + random() % 26);
    harness::write_file(tree.root() / "BIG.DAT", data);
    std::uniform_int_distribution<long long> moment(0, static_cast<long long>(kBig) * 5 / 4);
    int whole = 0, absent = 0;
    for (const int sig : {SIGTERM, SIGKILL}) {
        for (int run = 0; run < 12; ++run) {
            SCOPED_TRACE(std::string(strsignal(sig)) + " run " + std::to_string(run));
            // Both outcomes for certain: the first run is killed as soon as it
            // is started, the second once the copy has ended, the others at
            // random moments of the copy or after it.
            const long long at = run == 0 ? 0 : run == 1 ? LLONG_MAX : moment(random);
            const pid_t pid = start_doscmd(tree.root(), "COPY BIG.DAT COPY.DAT");
            ASSERT_GT(pid, 0);
            kill_when_written(pid, at, sig);
            const std::set<std::string> names = harness::names_in(tree.root());
            if (names.count("COPY.DAT")) {
                EXPECT_EQ(names, (std::set<std::string>{"BIG.DAT", "COPY.DAT"}));
                EXPECT_TRUE(harness::read_file(tree.root() / "COPY.DAT") == data);
                fs::remove(tree.root() / "COPY.DAT");
                ++whole;
            } else {
                EXPECT_EQ(names, std::set<std::string>{"BIG.DAT"});
                ++absent;
            }
        }
    }
    RecordProperty("whole", whole);
    RecordProperty("absent", absent);
    EXPECT_GT(whole, 0);
    EXPECT_GT(absent, 0);
}

// With SIGXFSZ at its default, a write past the limit would end COPY by the
// signal: every program of the tree ignores it, so the write fails as on a
// full disk.
TEST(CopyLimited, PastTheFileSizeLimitItIsADiskFullWithSigxfszAtItsDefault) {
    harness::TempTree tree("limited-");
    harness::write_file(tree.root() / "BIG.DAT", std::string(200000, 'x'));
    harness::PtyOptions o;
    o.args = {"--default-sigxfsz", "65536", harness::program_path("doscmd"), "--mount",
              "C=" + tree.root().string(), "/C", "COPY BIG.DAT COPY.DAT"};
    harness::Pty pty(harness::program_path("fsize_limit"), o);
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 1) << pty.screen_text();
    EXPECT_EQ(pty.row_text(1), "Insufficient disk space") << pty.screen_text();
    EXPECT_EQ(pty.row_text(2), "        0 file(s) copied") << pty.screen_text();
    EXPECT_EQ(harness::names_in(tree.root()), std::set<std::string>{"BIG.DAT"});
}

// Ctrl-C typed while a large file is copied: the copy stops at the next
// block, the target is absent and the interpreter ends with a failure.
TEST(CopyBroken, CtrlCStopsTheCopyAtOnce) {
    harness::TempTree tree("broken-");
    {
        // A large source that costs nothing to make: a file of holes.
        std::ofstream big(tree.root() / "BIG.DAT");
    }
    fs::resize_file(tree.root() / "BIG.DAT", 1ull << 30);
    harness::PtyOptions o;
    o.args = {"--mount", "C=" + tree.root().string(), "/C", "COPY BIG.DAT COPY.DAT"};
    harness::Pty pty(harness::program_path("doscmd"), o);
    // Typed once the interpreter has the terminal (raw: no more line editing).
    auto raw = [&] { return (pty.termios_now().c_lflag & ICANON) == 0; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(harness::Pty::kDeadlineMs);
    while (!raw() && !pty.exited() && std::chrono::steady_clock::now() < deadline) pty.wait_until(raw, 1);
    ASSERT_TRUE(raw()) << pty.screen_text();
    pty.send("\x03");
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_NE(pty.exit_code(), 0) << pty.screen_text();
    EXPECT_NE(pty.screen_text().find("        0 file(s) copied"), std::string::npos) << pty.screen_text();
    EXPECT_EQ(harness::names_in(tree.root()), std::set<std::string>{"BIG.DAT"});
}

}  // namespace
}  // namespace faults
