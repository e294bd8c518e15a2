// The line editor at doscmd's prompt in a pseudo-terminal, with the keys as
// each terminal that the key decoder knows sends them: the same keys edit
// the same line everywhere, the screen shows it as it changes, and the
// session's history comes back with Up and F3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/case_name.h"
#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"
#include "harness/temp_tree.h"

namespace shell_test {
namespace {

struct TerminalKeys {
    const char* name;
    const char* home;
    const char* end;
    const char* left;
    const char* right;
    const char* up;
    const char* down;
    const char* insert;
    const char* del;
    const char* f3;
};

void PrintTo(const TerminalKeys& t, std::ostream* os) { *os << t.name; }

class PromptKeys : public ::testing::TestWithParam<TerminalKeys> {
protected:
    harness::TempTree tree_{"prompt-keys-"};
};

// Types each key at its own wait for a key, so that the line is drawn
// between keys as it is when someone types.
void keys(harness::Pty& pty, const std::vector<std::string>& ks) {
    for (const std::string& k : ks) ASSERT_TRUE(pty.type(k)) << pty.screen_text();
}

std::vector<std::string> chars(const std::string& text) {
    std::vector<std::string> out;
    for (const char c : text) out.emplace_back(1, c);
    return out;
}

TEST_P(PromptKeys, EditAndRecallTheLine) {
    const TerminalKeys& t = GetParam();
    tree_.dir("c");
    harness::PtyOptions o;
    o.args = {"--mount", "C=" + (tree_.root() / "c").string()};
    harness::Pty pty(harness::program_path("doscmd"), o);

    // "echo abc d", then Home Del "E": "Echo abc d"; Left Left Backspace:
    // "Echo ab d" with the cursor before " d"; Ins "XY" over " d"; Right at
    // the end does nothing.
    keys(pty, chars("echo abc d"));
    keys(pty, {t.home, t.del, "E", t.end, t.left, t.left, "\x7f", t.insert, "X", "Y", t.right});
    ASSERT_TRUE(pty.wait_for_key_wait());
    EXPECT_EQ(pty.row_text(2), "C:\\>Echo abXY");
    EXPECT_EQ(pty.cursor_col(), 14);
    keys(pty, {t.insert, "\r"});
    ASSERT_TRUE(pty.wait_for_text("abXY\n\nC:\\>")) << pty.screen_text();

    // Up brings the line back, Esc clears it, F3 copies the last line; Left
    // and a character put it inside, as Ins is off again.
    keys(pty, {t.up});
    ASSERT_TRUE(pty.wait_for_key_wait());
    EXPECT_EQ(pty.row_text(5), "C:\\>Echo abXY");
    keys(pty, {"\x1b"});
    ASSERT_TRUE(pty.wait_for_key_wait());
    EXPECT_EQ(pty.row_text(5), "C:\\>");
    keys(pty, {t.f3, t.left, "-", "\r"});
    ASSERT_TRUE(pty.wait_for_text("abX-Y")) << pty.screen_text();
    EXPECT_EQ(pty.row_text(5), "C:\\>Echo abX-Y");

    // Two lines in the history now: Up Up is the first, Down the second.
    keys(pty, {t.up, t.up, t.down});
    ASSERT_TRUE(pty.wait_for_key_wait());
    EXPECT_EQ(pty.row_text(8), "C:\\>Echo abX-Y");
    keys(pty, {"\x1b", "E", "X", "I", "T", "\r"});
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 0);
    harness::expect_terminal_handed_back(pty);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PromptKeys,
    ::testing::Values(
        TerminalKeys{"xterm", "\x1b[H", "\x1b[F", "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B", "\x1b[2~", "\x1b[3~",
                     "\x1bOR"},
        TerminalKeys{"xterm_application_mode", "\x1bOH", "\x1bOF", "\x1bOD", "\x1bOC", "\x1bOA", "\x1bOB",
                     "\x1b[2~", "\x1b[3~", "\x1bOR"},
        TerminalKeys{"tmux_and_screen", "\x1b[1~", "\x1b[4~", "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B", "\x1b[2~",
                     "\x1b[3~", "\x1bOR"},
        TerminalKeys{"linux_console", "\x1b[1~", "\x1b[4~", "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B", "\x1b[2~",
                     "\x1b[3~", "\x1b[[C"},
        TerminalKeys{"rxvt", "\x1b[7~", "\x1b[8~", "\x1b[D", "\x1b[C", "\x1b[A", "\x1b[B", "\x1b[2~", "\x1b[3~",
                     "\x1b[13~"}),
    harness::CaseName());

// A line longer than the row goes on below it, and editing inside it moves
// what follows across the row's end; Ctrl-C drops it for a fresh prompt.
TEST(PromptKeysLongLine, WrapsAndCtrlCDropsIt) {
    harness::TempTree tree("prompt-keys-");
    tree.dir("c");
    harness::PtyOptions o;
    o.args = {"--mount", "C=" + (tree.root() / "c").string()};
    harness::Pty pty(harness::program_path("doscmd"), o);
    const std::string text = "echo " + std::string(80, 'w');
    keys(pty, chars(text));
    keys(pty, {"\x1b[H", "@"});
    ASSERT_TRUE(pty.wait_for_key_wait());
    EXPECT_EQ(pty.row_text(2), "C:\\>@echo " + std::string(70, 'w'));
    EXPECT_EQ(pty.row_text(3), std::string(10, 'w'));
    EXPECT_EQ(pty.cursor_row(), 2);
    EXPECT_EQ(pty.cursor_col(), 6);
    keys(pty, {"\x03"});
    ASSERT_TRUE(pty.wait_for_key_wait());
    EXPECT_EQ(pty.row_text(3), std::string(10, 'w') + "^C");
    EXPECT_EQ(pty.row_text(5), "C:\\>");
    keys(pty, chars("exit\r"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 0);
}

}  // namespace
}  // namespace shell_test
