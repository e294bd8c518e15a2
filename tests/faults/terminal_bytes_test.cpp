// What a DOS program writes never drives the terminal: an escape sequence
// that a batch file's ECHO writes (a window title, a clear screen, an 8-bit
// CSI) arrives as glyphs, on the screen (standard input the terminal) and
// when standard output alone is a terminal (the tree headless), in UTF-8
// and as the ASCII stand-ins of a locale without it.
#include <gtest/gtest.h>

#include <string>

#include "disks.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/pty.h"

namespace faults {
namespace {

constexpr const char* kEchoed = "ECHO \x1b]0;PWNED\x07\x1b[2J\x9b" "31m\xfe\xff|\r\n";

struct BytesCase {
    const char* name;
    bool headless;       // standard input on /dev/null
    const char* locale;  // LC_ALL
    const char* shown;   // the glyphs of the echoed line
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class TerminalBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(TerminalBytes, EscapeSequencesFromABatchArriveAsGlyphs) {
    const BytesCase& c = GetParam();
    Disks disks;
    harness::write_file(disks.c() / "ESC.BAT", std::string("@ECHO OFF\r\n") + kEchoed);
    harness::PtyOptions o;
    o.args = disks.doscmd_args({"/C", "C:\\ESC"});
    o.env = {{"LC_ALL", c.locale}};
    std::string program = harness::program_path("doscmd");
    if (c.headless) {
        o.args.insert(o.args.begin(), program);
        program = harness::program_path("stdin_null");
    }
    harness::Pty pty(program, o);
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 0);
    EXPECT_NE(pty.screen_text().find(c.shown), std::string::npos) << pty.screen_text();
    // Headless, nothing of ours sends escape sequences: none may arrive.
    if (c.headless) {
        EXPECT_EQ(pty.output().find('\x1b'), std::string::npos) << pty.output();
        EXPECT_EQ(pty.output().find('\0'), std::string::npos) << pty.output();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, TerminalBytes,
    ::testing::Values(BytesCase{"screen_utf8", false, "C.UTF-8", "\u2190]0;PWNED\u2190[2J\u00a231m\u25a0\u00a0|"},
                      BytesCase{"screen_ascii", false, "C", "<]0;PWNED<[2Jc31m# |"},
                      BytesCase{"headless_utf8", true, "C.UTF-8", "\u2190]0;PWNED\u2190[2J\u00a231m\u25a0\u00a0|"},
                      BytesCase{"headless_ascii", true, "C", "<]0;PWNED<[2Jc31m# |"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace faults
