// PLNSETUP from its start to the answer at the confirmation prompt, run in
// the emulated machine: the frame, the argument and drive checks, the prompt.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness/case_name.h"
#include "plnsetup_machine.h"

namespace plnsetup_test {
namespace {

// The working window after the usage text: rows 5 to 24.
const std::string kUsageRows =
    "\n"
    "To install PLANORIX on your hard disk, place the PLANORIX\n"
    "diskette in a drive and change the DOS default disk to that drive.\n"
    "For example, place the diskete in the A drive, then type:\n"
    "\n"
    "     A:\n"
    "\n"
    "and press the Enter key.  To start the installation, type:\n"
    "\n"
    "     INSTALL d:\n"
    "\n"
    "where d represents the drive letter designation for the hard disk you want\n"
    "to install PLANORIX on, the press Enter to begin.\n"
    "\n\n\n\n\n\n";

// 20 rows hold 19 newlines: one before the message, which puts it on row 6, one after it and 17
// for the empty rows.
const std::string kDriveError = "\nUnable to locate drive.  Installation not complete.\n" + std::string(17, '\n');
// The same, and below it the line that doscmd adds once the installer has
// ended, for a letter of a drive that the machine (A: and C:) does not have.
std::string drive_error_and_note(char letter) {
    // Again 19 newlines for rows 5 to 24: 1 before the message, 2 after it, 1 after the note and
    // 15 below, so the note is on row 8.
    return "\nUnable to locate drive.  Installation not complete.\n\n"
           "This machine has A: C:; start doscmd with --mount " + std::string(1, letter) + "=DIR to add " +
           std::string(1, letter) + ":\n" + std::string(15, '\n');
}

// Rows 5 to 11 of a run without C:\AUTOEXEC.BAT, up to the prompt.
std::string prompt_rows(char drive) {
    // The figures fit a drive with 2048000 bytes free, so a test that compares these rows has to
    // pass --free. Six newlines put the question on row 11, which kPromptRow must match.
    return "   Scanning destination for free space ...\n"
           "   2048000 bytes found - 400000 bytes required ... OK\n"
           "\n"
           "\n"
           "   No autoexec.bat file found on c:\\\n"
           "   NOTE: Batch files for PLANORIX and DUESOON will NOT be installed\n" +
           verify_row(drive);
}

constexpr int kPromptRow = 11;

TEST(Start, WithoutArgumentDrawsTheFrameAndTheUsageText) {
    Machine machine;
    // The y is there to be left unread: if the program asked anything, a wait would be recorded.
    const harness::Result r = machine.run("PLNSETUP", {"y"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.waits.empty());
    EXPECT_EQ(r.final.rows(1, 4), frame_rows()) << r.final.dump();
    EXPECT_EQ(r.final.rows(5, 24), kUsageRows) << r.final.dump();
    // Everything is written in bright white.
    EXPECT_EQ(r.final.at(12, 1) & 0x0F, 15);
    // The low four bits of a colour attribute are the foreground, so the mask leaves the
    // background out.
    EXPECT_EQ(r.final.at(4, 4) & 0x0F, 15);
    EXPECT_EQ(r.final.at(1, 6) & 0x0F, 15);
}

struct ArgumentCase {
    const char* name;
    const char* argument;
    char drive;
};

std::ostream& operator<<(std::ostream& os, const ArgumentCase& c) { return os << c.argument; }

class GoodArgument : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(GoodArgument, ReachesThePromptAndNEndsIt) {
    const ArgumentCase& c = GetParam();
    Machine machine;
    // Both drives get the same free size, because one case installs on A: and prompt_rows has one
    // figure for either.
    const harness::Result r = machine.run(std::string("PLNSETUP ") + c.argument, {"n"},
                                          {"--free", "C=2048000", "--free", "A=2048000"});
    // ASSERT ends the test when there was no wait, before waits[0] is read. That screen is taken
    // before the n is given, so the question is still unanswered on it.
    ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
    const harness::Screen& prompt = r.waits[0];
    EXPECT_EQ(prompt.rows(1, 4), frame_rows());
    EXPECT_EQ(prompt.rows(5, kPromptRow), prompt_rows(c.drive)) << prompt.dump();
    EXPECT_EQ(prompt.cur_y, kPromptRow);
    EXPECT_EQ(prompt.cur_x, static_cast<int>(verify_row(c.drive).size()) + 2);

    EXPECT_EQ(r.exit_code, 1);
    // Row 11 must look as it did before the answer, so the n is not echoed. The refusal is on row
    // 12 and row 13 is empty.
    EXPECT_EQ(r.final.rows(5, kPromptRow + 2),
              prompt_rows(c.drive) + "\nRestart installation with correct drive designation.\n")
        << r.final.dump();
}

// One or two characters are accepted and the first alone counts, so CX means C:. The drive the
// installer runs from is a valid destination too.
INSTANTIATE_TEST_SUITE_P(Arguments, GoodArgument, ::testing::Values(
    ArgumentCase{"letter", "C", 'C'}, ArgumentCase{"lower_case_letter", "c", 'C'},
    ArgumentCase{"letter_and_colon", "C:", 'C'}, ArgumentCase{"lower_case_letter_and_colon", "c:", 'C'},
    ArgumentCase{"second_character_not_examined", "CX", 'C'},
    ArgumentCase{"the_source_drive_itself", "a:", 'A'}),
    harness::CaseName());

struct BadCase {
    const char* name;
    const char* command;
    std::string text;  // rows 5 to 24
};

std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.command; }

class BadStart : public ::testing::TestWithParam<BadCase> {};

// The frame must be there even for a bad argument. Comparing the whole of rows 5 to 24 shows that
// no line about free space was written.
TEST_P(BadStart, EndsBeforeTheSpaceCheck) {
    const BadCase& c = GetParam();
    Machine machine;
    const harness::Result r = machine.run(c.command, {"y"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.waits.empty());
    EXPECT_EQ(r.final.rows(1, 4), frame_rows());
    EXPECT_EQ(r.final.rows(5, 24), c.text) << r.final.dump();
}

INSTANTIATE_TEST_SUITE_P(Commands, BadStart, ::testing::Values(
    BadCase{"three_characters", "PLNSETUP C:\\", kUsageRows},
    BadCase{"three_letters", "PLNSETUP CCC", kUsageRows},
    BadCase{"drive_not_mounted", "PLNSETUP D:", drive_error_and_note('D')},
    BadCase{"lower_case_drive_not_mounted", "PLNSETUP z", drive_error_and_note('Z')},
    BadCase{"digit", "PLNSETUP 1", kDriveError},
    BadCase{"punctuation", "PLNSETUP #:", kDriveError}),
    harness::CaseName());

TEST(Start, NeedsItsOwnFileInTheCurrentDirectory) {
    Machine machine;
    // C:\ is current; the program itself runs from A:.
    const harness::Result r = machine.run("A:\\PLNSETUP C:", {"y"}, {"--free", "C=2048000"}, machine.disk());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.rows(5, 24), kUsageRows) << r.final.dump();
}

TEST(Start, FindsAHiddenFileButNotASystemOne) {
    // In a DOS attribute byte 0x20 is archive, 0x02 hidden and 0x04 system, so the two values
    // differ only in hidden against system.
    for (const char* attribute : {"0x22", "0x24"}) {
        Machine machine;
        // A visible copy elsewhere runs; the one in the current directory is
        // the one the installer looks for.
        fs::create_directory(machine.diskette() / "BIN");
        fs::copy_file(machine.diskette() / "PLNSETUP.EXE", machine.diskette() / "BIN" / "PLNSETUP.EXE");
        // The copy above is made first, so the original alone gets the attribute. The skip leaves
        // the whole test, not just this round.
        if (!set_dos_attributes(machine.diskette() / "PLNSETUP.EXE", attribute))
            GTEST_SKIP() << "no user extended attributes here";

        const harness::Result r = machine.run("A:\\BIN\\PLNSETUP C:", {"n"});
        EXPECT_EQ(r.exit_code, 1);
        if (std::string(attribute) == "0x22") {
            ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
            EXPECT_EQ(r.waits[0].row(kPromptRow), verify_row('C'));
        } else {
            EXPECT_TRUE(r.waits.empty());
            EXPECT_EQ(r.final.rows(5, 24), kUsageRows) << r.final.dump();
        }
    }
}

TEST(Prompt, IgnoresEveryOtherKeyWithoutEcho) {
    Machine machine;
    // The first step holds many keys, which one question must swallow. Alt with y or n is among
    // them and must not count as the plain letter.
    const harness::Result r = machine.run(
        "PLNSETUP C:", {"<Enter><Esc><Up><Down><Left><F1><F10><Home><Del> xq1<Bksp><Tab>"
                        "<A-y><A-Y><A-n><A-Esc><C-Left><A-Home><C-j><Nul><S-Tab>",
                        "n"});
    ASSERT_EQ(r.waits.size(), 2u) << r.final.dump();
    EXPECT_EQ(r.waits[1].dump(), r.waits[0].dump());
    EXPECT_EQ(r.waits[1].cur_x, r.waits[0].cur_x);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.row(kPromptRow + 1), "Restart installation with correct drive designation.");
}

TEST(Prompt, CapitalNRefusesToo) {
    Machine machine;
    // No --free here, so the test compares only the rows from the prompt on, not the figures above
    // it.
    const harness::Result r = machine.run("PLNSETUP C:", {"N"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.row(kPromptRow), verify_row('C'));
    EXPECT_EQ(r.final.row(kPromptRow + 1), "Restart installation with correct drive designation.");
}

TEST(Prompt, YesGoesOn) {
    for (const char* yes : {"y", "Y"}) {
        Machine machine;
        // The <Esc> answers the second wait, at the directory field, so that the run can end.
        const harness::Result r = machine.run("PLNSETUP C:", {yes, "<Esc>"});
        ASSERT_EQ(r.waits.size(), 2u) << r.final.dump();
        EXPECT_EQ(r.waits[0].row(kPromptRow), verify_row('C'));
        // The next wait is the install directory's field.
        EXPECT_NE(r.waits[1].dump().find("===> Install on: C:\\MOXIL"), std::string::npos)
            << r.waits[1].dump();
        EXPECT_EQ(r.final.dump().find("Restart installation"), std::string::npos);
    }
}

TEST(Prompt, BreakAborts) {
    Machine machine;
    const harness::Result r = machine.run("PLNSETUP C:", {"<C-c>"});
    EXPECT_EQ(r.exit_code, 1);
    // Four rows from row 11: the question without an echo of the key, an empty row, the message
    // and an empty row.
    EXPECT_EQ(r.final.rows(kPromptRow, kPromptRow + 3), verify_row('C') + "\n\nAborting ...\n")
        << r.final.dump();
}

}  // namespace
}  // namespace plnsetup_test
