// con_probe run headless through the harness: snapshots at every wait, key
// scripts, breaks, the final screen, standard output and a shared screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/headless.h"
#include "harness/temp_tree.h"

namespace {

harness::Result probe(std::vector<std::string> args, std::vector<std::string> keys = {}) {
    harness::Options o;
    o.args = std::move(args);
    o.keys = std::move(keys);
    return harness::run(harness::program_path("con_probe"), o);
}

TEST(Headless, SnapshotAtEveryWaitAndKeysFromTheScript) {
    harness::Result r = probe({"keys"}, {"a<Up>", "<Enter>", "q"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // "a" answers the first wait and Up is typed ahead; Enter and q each
    // answer a wait of their own.
    ASSERT_EQ(r.waits.size(), 3u) << r.final.dump();
    EXPECT_EQ(r.waits[0].row(1), "READY");
    EXPECT_EQ(r.waits[0].program, "con_probe");
    EXPECT_EQ(r.waits[1].row(2), "97 0 72");
    EXPECT_EQ(r.waits[2].row(2), "97 0 72 13");
    EXPECT_EQ(r.final.row(2), "97 0 72 13 113 END");
    EXPECT_EQ(r.final.cur_x, 19);
    EXPECT_EQ(r.final.cur_y, 2);
    EXPECT_EQ(r.err, "READY\n97 0 72 13 113 END\n");
}

TEST(Headless, SnapshotsCarryAttributesAndGlyphs) {
    harness::Result r = probe({"colours"}, {"x"});
    ASSERT_EQ(r.waits.size(), 1u) << r.err;
    const harness::Screen& s = r.waits[0];
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
            EXPECT_EQ(s.at(fg + 1, bg + 1), bg << 4 | fg);
            EXPECT_EQ(s.at(fg + 17, bg + 1), 0x80 | bg << 4 | fg);
        }
    std::string line;
    for (int i = 0; i < 32; ++i) line += "\u2550";
    EXPECT_EQ(s.row(1), line);
    EXPECT_EQ(s.row(10), "READY");
    EXPECT_EQ(s.cur_x, 6);
    EXPECT_EQ(s.cur_y, 10);
}

TEST(Headless, WaitWithoutAnyKeyEndsPromptly) {
    // No terminal and no script: standard input is /dev/null.
    harness::Options o;
    o.args = {"wait"};
    harness::Result r = harness::run(harness::program_path("con_probe"), o);
    EXPECT_EQ(r.exit_code, 0) << r.err;  // a break without handler ends with 0
    EXPECT_EQ(r.waits.size(), 1u);
    EXPECT_EQ(r.final.row(1), "WAITING");
    EXPECT_EQ(r.err, "WAITING\n");
}

TEST(Headless, BreakInTheScriptRunsTheHandler) {
    harness::Result ended = probe({"wait"}, {"<C-c>"});
    EXPECT_EQ(ended.exit_code, 0);
    EXPECT_EQ(ended.final.row(2), "");

    harness::Result resumed = probe({"resume"}, {"<C-c>", "k"});
    EXPECT_EQ(resumed.exit_code, 3) << resumed.err;
    EXPECT_EQ(resumed.waits.size(), 2u);
    EXPECT_EQ(resumed.final.row(2), "BREAK GOT 107");
}

TEST(Headless, ResumedBreakWithNoKeysLeftEndsTheProgram) {
    harness::Result r = probe({"resume"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.final.row(2), "BREAK");
}

TEST(Headless, WindowedTextScrollsInsideTheWindow) {
    harness::Result r = probe({"window", "71", "24", "80", "25"}, {"x"});
    ASSERT_EQ(r.waits.size(), 1u);
    // 36 bytes into a 10 x 2 window: each byte in its bottom-right cell
    // scrolled it at once.
    EXPECT_EQ(r.waits[0].row(23), "");
    EXPECT_EQ(r.waits[0].row(24), std::string(70, ' ') + "klmnopqrst");
    EXPECT_EQ(r.waits[0].row(25), std::string(70, ' ') + "uvwxyz");
    EXPECT_EQ(r.waits[0].cur_x, 77);
}

TEST(Headless, StdoutRedirectedIsDosText) {
    const harness::TempTree tree("con_probe_stdout_");
    harness::Options o;
    o.args = {"stdout", "one line"};
    o.stdout_file = (tree.root() / "out").string();
    harness::Result r = harness::run(harness::program_path("con_probe"), o);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(tree.read("out"), "one line\r\n");
    EXPECT_EQ(r.final.row(1), "");

    harness::Result on_screen = probe({"stdout", "to the screen"});
    EXPECT_EQ(on_screen.final.row(1), "to the screen");
    EXPECT_EQ(on_screen.final.cur_y, 2);
    EXPECT_EQ(on_screen.final.cur_x, 1);
}

TEST(Headless, TwoProcessesShareOneScreen) {
    harness::Result r = probe({"share"}, {"x"});
    ASSERT_EQ(r.waits.size(), 1u) << r.err;
    const harness::Screen& s = r.waits[0];
    EXPECT_EQ(s.row(1), "parent before");
    EXPECT_EQ(s.row(3), "child wrote this");
    EXPECT_EQ(s.at(1, 3), 0x0E);
    // The parent found the cursor where the child left it and wrote there.
    EXPECT_EQ(s.row(5), "         P");
    EXPECT_EQ(s.row(7), "cursor after child: 10 5, status 0");
}

// Without a key script the keys come from standard input, through the same
// decoder as a terminal's; its end is a break.
TEST(Headless, KeysFromStandardInputWithoutScript) {
    const harness::TempTree tree("con_probe_stdin_");
    std::string in_path = tree.write("in", "a\x1b[B\r\nq").string();
    std::string err_path = (tree.root() / "err").string();
    std::string probe_path = harness::program_path("con_probe");
    pid_t pid = fork();
    if (pid == 0) {
        for (const char* v : {"DOSCON_SCREEN", "DOSCON_KEYS", "DOSCON_SNAP", "DOSCON_CON", "DOSCON_MACHINE"})
            unsetenv(v);
        int in = open(in_path.c_str(), O_RDONLY);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        if (in < 0 || err < 0 || null < 0) _exit(126);
        dup2(in, 0);
        dup2(null, 1);
        dup2(err, 2);
        execl(probe_path.c_str(), probe_path.c_str(), "keys", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(tree.read("err"), "READY\n97 0 80 13 113 END\n");
}

}  // namespace
