// No control character reaches a terminal from vnt: file names, arguments
// and texts in messages and findings are escaped (\x1b), JSON escapes them
// as JSON does, and a file's text written to a terminal shows them escaped
// while a pipe or a file gets its bytes as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/headless.h"
#include "harness/pty.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

// What retitles the window and clears the screen, in a file name.
const std::string kHostile = "a\x1b]0;owned\x07\x1b[2J\x9b" "1m.vnt";
const std::string kShown = "a\\x1b]0;owned\\x07\\x1b[2J\\x9b1m.vnt";

// A control character other than the line ends (LF, or CR LF).
bool has_control(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const bool line_end = b == '\n' || (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        if ((b < 0x20 && !line_end) || b == 0x7F || (b >= 0x80 && b <= 0x9F)) return true;
    }
    return false;
}

TEST(VntTerminalText, NamesAndArgumentsInMessagesAreEscaped) {
    Scratch dir;
    dir.write(kHostile, "WATCHDUE data file\n**END**\n");  // LF line ends: a finding that names the file
    const struct {
        std::vector<std::string> args;
        std::string out, err;  // what each must hold
    } cases[] = {
        {{"check", "--", kHostile}, kShown + ":1: line ends are LF", ""},
        {{"check", "missing\x1b[2J.vnt"}, "", "vnt: missing\\x1b[2J.vnt: No such file or directory\n"},
        {{"list", "--frob\x1b[2J"}, "", "vnt: unknown option '--frob\\x1b[2J'\n"},
        {{"list", "--date", "\x1b[2J", "x.vnt"}, "", "not '\\x1b[2J'"},
        {{"export", "--", kHostile}, "", "vnt: " + kShown + ": not an event data file"},
        {{"add", "new.vnt", "--name", "x", "--date", "1/2", "--note", "\xc2\x9b" "2J"}, "",
         "vnt: the note holds a control character\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = vnt(c.args, dir.root().string());
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(has_control(r.out)) << r.out;
        EXPECT_FALSE(has_control(r.err)) << r.err;
    }
}

TEST(VntTerminalText, JsonEscapesControlCharactersAsJsonDoes) {
    Scratch dir;
    const std::string name = "t\x1b[2J\x7f.vnt";
    dir.write(name, vnt_file({{"Dentist", "", 1, 5, 0}}));
    const Outcome r = vnt({"list", "--json", "--date", "2027-01-05", name}, dir.root().string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"file\": \"t\\u001b[2J\\u007f.vnt\""), std::string::npos) << r.out;
    EXPECT_FALSE(has_control(r.out)) << r.out;
}

// Import writes code page 437: the byte 0x9B ("¢") would start a control
// sequence on a terminal that takes bytes as Latin-1. On a terminal it is
// shown escaped; through a pipe the file's bytes come out as they are.
TEST(VntTerminalText, AFileWrittenToATerminalShowsItsControlBytesEscaped) {
    Scratch dir;
    dir.write("cal.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:1@t\r\n"
              "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:Price \xc2\xa2[2J\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const std::vector<std::string> args = {"import", "--from", "2027-01-01", "--to", "2027-12-31",
                                           dir.path("cal.ics")};
    const Outcome piped = vnt(args);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.out.find("Price \x9b[2J\r\n"), std::string::npos) << piped.out;

    harness::PtyOptions o;
    o.args = args;
    harness::Pty pty(harness::program_path("vnt"), o);
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 0);
    EXPECT_NE(pty.screen_text().find("Price \\x9b[2J"), std::string::npos) << pty.screen_text();
    EXPECT_NE(pty.screen_text().find("WATCHDUE data file"), std::string::npos) << pty.screen_text();
}

}  // namespace
}  // namespace vnt_test
