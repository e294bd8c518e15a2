// The launcher batch files' contents, byte for byte before text mode turns
// each "\n" into CR LF.
#include <gtest/gtest.h>

#include <string>

#include "harness/case_name.h"
#include "installer/launcher_text.h"

namespace installer {
namespace {

// One call of launcher_text and the exact text it must return; `what` also supplies the test's
// name.
struct LauncherCase {
    const char* what;
    const char* batch_name;
    const char* program;
    char drive;
    const char* install_dir;
    std::string text;
};

// Found by GoogleTest through the argument's namespace, so a case is reported by its label and not
// as raw bytes.
void PrintTo(const LauncherCase& c, std::ostream* os) { *os << c.what; }

// Builds the expected checker batch from `at`, the install directory with a lower-case drive and a
// closing backslash, such as "c:\MOXIL\". Called without an argument, the batch compares "." with
// "." and jumps to noparm, where /90 stands in for the missing number.
std::string checker_form(const std::string& at) {
    return "echo off\n"
           "if .%1 == . goto noparm\n" +
           at + "duewatch.exe " + at + "duewatch.vnt " + at + "calendar.vnt /%1\n" +
           "goto exit\n"
           ":noparm\n" +
           at + "duewatch.exe " + at + "duewatch.vnt " + at + "calendar.vnt /90\n" +
           ":exit\n"
           "echo on\n";
}

class LauncherText : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(LauncherText, IsWrittenByteForByte) {
    const LauncherCase& c = GetParam();
    EXPECT_EQ(launcher_text(c.batch_name, c.program, c.drive, c.install_dir), c.text) << c.what;
}

// The generic form keeps the drive's case and has no line end after the program name. The root
// cases guard the joining: "\" must give "cd\" in one form and "c:\duewatch.exe", not a doubled
// backslash, in the other.
INSTANTIATE_TEST_SUITE_P(Forms, LauncherText, ::testing::Values(
    LauncherCase{"generic, C:\\MOXIL", "PLANORIX.BAT", "PLANORIX.EXE", 'C', "\\MOXIL",
                 "C:\ncd\\MOXIL\nPLANORIX.EXE"},
    LauncherCase{"generic, D:", "PLANORIX.BAT", "PLANORIX.EXE", 'D', "\\APPS\\PLN",
                 "D:\ncd\\APPS\\PLN\nPLANORIX.EXE"},
    LauncherCase{"generic, root", "PLANORIX.BAT", "PLANORIX.EXE", 'C', "\\",
                 "C:\ncd\\\nPLANORIX.EXE"},
    LauncherCase{"checker, C:\\MOXIL", "DUESOON.BAT", "DUEWATCH.EXE", 'C', "\\MOXIL",
                 checker_form("c:\\MOXIL\\")},
    LauncherCase{"checker names the destination drive in lower case", "DUESOON.BAT",
                 "DUEWATCH.EXE", 'D', "\\MOXIL", checker_form("d:\\MOXIL\\")},
    LauncherCase{"checker in the root: one backslash", "DUESOON.BAT", "DUEWATCH.EXE", 'C', "\\",
                 checker_form("c:\\")},
    LauncherCase{"any name beginning with DUESOON is the checker's", "DUESOONX.BAT",
                 "OTHER.EXE", 'E', "\\X", checker_form("e:\\X\\")}),
    [](const auto& param_info) { return harness::test_name(param_info.param.what); });

// Spells the line out in full, without checker_form, so a mistake in that helper cannot hide one
// in the launcher.
TEST(LauncherText, CheckerLineForTheUsualInstallation) {
    const std::string text = launcher_text("DUESOON.BAT", "DUEWATCH.EXE", 'C', "\\MOXIL");
    EXPECT_NE(text.find("\nc:\\MOXIL\\duewatch.exe c:\\MOXIL\\duewatch.vnt "
                        "c:\\MOXIL\\calendar.vnt /%1\n"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace installer
