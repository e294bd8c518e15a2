// Messages on standard error show the control characters of what came from
// outside escaped (C0 and C1 controls, DEL, bidirectional overrides, bytes
// that are no UTF-8), so that no argument, path or name in the machine's
// description can drive the terminal that shows them or change how the
// line reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/dos/machine.h"
#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"
#include "harness/temp_tree.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

TEST(StderrText, DoscmdsMessagesShowControlCharactersEscaped) {
    harness::TempTree tree("stderr-");
    dos::Machine m;
    ASSERT_TRUE(dos::mount_drive(&m.drives[2], tree.dir("c").string()));
    m.current = 2;
    // A current directory that does not exist, with DEL, a C1 byte, a C1
    // control in UTF-8 and a right-to-left override in its name.
    m.drives[2].cwd = "\\A\x7f" "B\x9b" "2J\xc2\x9b" "C\xe2\x80\xae" "txt.exe";
    const struct {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        std::string err;
    } cases[] = {
        {{"/C", "ECHO x"}, {{"DOSCON_MACHINE", dos::encode_machine(m)}},
         "doscmd: cannot enter C:\\A\\x7fB\\x9b2J\\u009bC\\u202etxt.exe\n"},
        {{"--\x1b]0;TITLE\x07"}, {}, "doscmd: unknown option: --\\x1b]0;TITLE\\x07\n"},
        {{"--mount", "C=/nonexistent/\x1b[2J\xe2\x80\xae"}, {},
         "doscmd: --mount C: no such directory: /nonexistent/\\x1b[2J\\u202e\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        harness::Options o;
        o.args = c.args;
        o.env = c.env;
        const harness::Result r = harness::run(harness::program_path("doscmd"), o);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err, c.err);
    }
}

// The checker names a data file it refused below the prompt, once it has
// handed the terminal back: a DOS name may hold any byte above 0x7F, and a
// lone 0x9B is the terminal's CSI; it is shown escaped, never sent.
TEST(StderrText, TheCheckersRefusedFileIsNamedEscaped) {
    harness::TempTree tree("stderr-");
    tree.write("A\x9b" "2J.VNT", "WATCHDUE data file\nDentist\n");  // line feeds alone: refused
    harness::PtyOptions o;
    o.args = {"A\x9b" "2J.VNT", "/30"};
    o.rows = 40;
    const std::string cwd = fs::current_path().string();
    fs::current_path(tree.root());
    harness::Pty pty(harness::program_path("duewatch"), o);
    fs::current_path(cwd);
    ASSERT_TRUE(pty.wait_for_text("Press any key to continue")) << pty.screen_text();
    ASSERT_TRUE(pty.type("x"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
    EXPECT_NE(pty.output().find("duewatch: A\\x9b2J.VNT: not an event data file"), std::string::npos)
        << pty.screen_text();
    EXPECT_EQ(pty.output().find("\x9b" "2J"), std::string::npos);
}

}  // namespace
}  // namespace faults
