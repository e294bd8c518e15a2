// Every screen of the checker, the installer and doscmd on an 80 x 24
// terminal, the size most terminal emulators open with, one row short of the
// screen: at every wait for a key the terminal shows the view of the whole
// screen (harness/view_check.h), so the pager's help line, every prompt of
// the installer and the release notes, and doscmd's prompt while a line is
// typed are in sight. The same walks on 80 x 25 show the screen whole, and
// below 80 x 20 the last row says what the terminal needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disks.h"
#include "harness/event_data.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"
#include "harness/view_check.h"

namespace faults {
namespace {

constexpr const char* kEsc = "\x1b";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kHome = "\x1b[H";
constexpr const char* kEnd = "\x1b[F";

// The keys of `typed` one by one: an escape sequence (ESC [ or ESC O and
// what follows up to its final letter or "~") is one key, every other byte
// another.
std::vector<std::string> keys_of(const std::string& typed) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < typed.size();) {
        size_t end = i + 1;
        if (typed[i] == '\x1b' && end < typed.size() && (typed[end] == '[' || typed[end] == 'O')) {
            ++end;
            while (end < typed.size() && !((typed[end] >= 'A' && typed[end] <= 'Z') || typed[end] == '~')) ++end;
            ++end;
        }
        keys.push_back(typed.substr(i, end - i));
        i = end;
    }
    return keys;
}

// Types each key of `typed` at the next wait for a key, once the terminal
// shows the view of the screen the program waits on. One key a wait, so
// that the program waits with no key pending and has drawn all it will.
void walk(harness::Pty& pty, const std::vector<std::string>& typed) {
    for (const std::string& text : typed)
        for (const std::string& k : keys_of(text)) {
            ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
            EXPECT_TRUE(harness::shows_view(pty)) << "before typing \"" << text << "\"";
            ASSERT_TRUE(pty.type(k));
        }
}

// The program's end: its status, the text it leaves, the terminal whole.
void ends(harness::Pty& pty, int status, const std::string& text) {
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), status) << pty.screen_text();
    EXPECT_NE(pty.screen_text().find(text), std::string::npos) << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
}

class SmallTerminal : public ::testing::TestWithParam<int> {
protected:
    harness::PtyOptions options(std::vector<std::string> args) const {
        harness::PtyOptions o;
        o.args = std::move(args);
        o.env = disks_.env("A");
        o.rows = GetParam();
        return o;
    }
    Disks disks_;
};

// The pager through all its keys; its help line is the terminal's last row.
TEST_P(SmallTerminal, CheckerPager) {
    harness::Pty pty(harness::program_path("duewatch"), options({"DUEWATCH.VNT", "CALENDAR.VNT", "/365"}));
    ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
    EXPECT_EQ(pty.row_text(GetParam()),
              "      Press a key - PgUp, PgDn, Home, or End.  Press the Esc key to exit");
    walk(pty, {kPgDn, kPgDn, kEnd, kPgUp, kHome, kEsc});
    ends(pty, 0, "MOXIL Company, 2150 Orchard Park Drive");
}

// The straight list of a few events and the screen without any.
TEST_P(SmallTerminal, CheckerListAndNoEvents) {
    harness::write_file(disks_.c() / "FEW.VNT", harness::event_data_file({{"Dentist", "Bring the X-rays", 12, 28, 0},
                                                                         {"Anna", "Flowers", 1, 2, 0}}));
    {
        harness::Pty pty(harness::program_path("duewatch"), options({"C:\\FEW.VNT", "/30"}));
        walk(pty, {" "});
        ends(pty, 0, "Anna");
    }
    harness::Pty pty(harness::program_path("duewatch"), options({"C:\\FEW.VNT", "/1"}));
    walk(pty, {" "});
    ends(pty, 0, "No events found within 1 days");
}

// The whole installation: the confirmation, both directory fields, both
// pages of the release notes, the checker's pager from the test run.
TEST_P(SmallTerminal, InstallerFromStartToEnd) {
    harness::Pty pty(harness::program_path("plnsetup"), options({"C:"}));
    ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
    EXPECT_NE(pty.screen_text().find("Is this OK [Y/N]?"), std::string::npos) << pty.screen_text();
    walk(pty, {"Y", "\r", "\r", " "});
    EXPECT_NE(pty.screen_text().find("Press a key when ready"), std::string::npos) << pty.screen_text();
    walk(pty, {" ", kPgDn, kEsc});
    ends(pty, 0, "File installation is complete");
}

// The installer's own ends: its usage text, and Esc in the first field.
TEST_P(SmallTerminal, InstallerUsageAndAbort) {
    {
        harness::Pty pty(harness::program_path("plnsetup"), options({}));
        ends(pty, 1, "to install PLANORIX on, the press Enter to begin.");
        EXPECT_NE(pty.screen_text().find("MOXIL PLANORIX installation utility"), std::string::npos);
    }
    harness::Pty pty(harness::program_path("plnsetup"), options({"C:"}));
    walk(pty, {"Y", kEsc});
    ends(pty, 1, "Aborting ...");
}

// doscmd: a screenful of commands and more, a line typed and edited at the
// bottom row, DIR /P, PAUSE, the question of DEL *.* and COPY CON.
TEST_P(SmallTerminal, DoscmdPromptAndItsQuestions) {
    for (int i = 0; i < 30; ++i) harness::write_file(disks_.c() / "DOS" / ("F" + std::to_string(i) + ".TXT"), "x");
    harness::PtyOptions o = options(disks_.doscmd_args({}));
    harness::Pty pty(harness::program_path("doscmd"), o);
    std::vector<std::string> keys = {"C:\r", "CD \\DOS\r"};
    for (int i = 0; i < 12; ++i) keys.push_back("ECHO line " + std::to_string(i) + "\r");
    keys.insert(keys.end(), {"echo typed at the bottom", "\x1b[D\x1b[D", "X"});
    walk(pty, keys);
    ASSERT_TRUE(pty.wait_for_key_wait());
    EXPECT_EQ(pty.row_text(pty.cursor_row()), "C:\\DOS>echo typed at the bottXom");
    EXPECT_EQ(pty.cursor_col(), 31);
    walk(pty, {"\r", "DIR /P\r", " ", "PAUSE\r", " ", "DEL *.*\r", "n\r", "COPY CON NEW.TXT\r", "one\r",
               "\x1a\r", "EXIT\r"});
    ends(pty, 0, "1 file(s) copied");
    EXPECT_EQ(harness::read_file(disks_.c() / "DOS" / "NEW.TXT"), "one\r\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, SmallTerminal, ::testing::Values(24, 25),
                         [](const auto& param_info) { return "rows_" + std::to_string(param_info.param); });

// Below 80 x 20 the last row says so from the first screen on, and the
// program goes on with what fits.
TEST(TooSmallTerminal, SaysWhatItNeedsAndGoesOn) {
    Disks disks;
    harness::PtyOptions o;
    o.args = {"DUEWATCH.VNT", "CALENDAR.VNT", "/365"};
    o.env = disks.env("A");
    o.rows = 18;
    o.cols = 60;
    harness::Pty pty(harness::program_path("duewatch"), o);
    ASSERT_TRUE(pty.wait_for_key_wait()) << pty.screen_text();
    EXPECT_EQ(pty.row_text(18), "Terminal 60x18 too small: needs 80x20; 80x25 shows all");
    EXPECT_TRUE(harness::shows_view(pty));
    walk(pty, {kPgDn, kEsc});
    ends(pty, 0, "The terminal was smaller than 80 x 25;");
    // The notice went with the program.
    EXPECT_EQ(pty.screen_text().find("too small: needs"), std::string::npos) << pty.screen_text();
}

}  // namespace
}  // namespace faults
