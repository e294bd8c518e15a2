// The C:\AUTOEXEC.BAT stage as PLNSETUP runs it: its messages between the
// space check and the prompt, and the file's bytes afterwards.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "harness/doscmd.h"
#include "plnsetup_machine.h"

namespace plnsetup_test {
namespace {

// Checks how the installer treats AUTOEXEC.BAT by laying out a disk, running to a known prompt,
// and comparing both the screen and the file's bytes. The FileCase table covers starting contents
// and file attributes, while the AutoexecRuns tests cover repeated runs, a missing file, a folder
// of that name and drives that cannot be written or do not exist. A saved screen in waits shows
// the moment before its keys are sent, so a lone "n" yields one screen, the confirmation prompt.
// The Proposal tests answer "y" instead and go on to the batch directory field, which shows what
// was read from the file.
constexpr int kStageRow = 8;  // the first row after the space check
const std::string kAdded = "   No path found.  Adding ... - Done\n\n";
// Expected for a read-only file, a read-only drive and a file with text behind its end mark; the
// bytes must then stay as they were.
const std::string kUnchanged = "   Unable to update c:\\autoexec.bat - PATH not added\n\n";
const std::string kPathLine = "PATH = C:\\\r\n";

enum class Attr { kPlain, kHidden, kReadOnly };

// One starting file with the screen text and bytes expected from it. An empty shown means the
// stage prints nothing and the prompt itself stands on kStageRow.
struct FileCase {
    const char* name;
    std::string before;
    Attr attr;
    std::string shown;  // rows from kStageRow up to the prompt
    std::string after;
};

// GoogleTest uses this to print a parameter, so a failure names the case instead of dumping the
// struct's bytes.
std::ostream& operator<<(std::ostream& os, const FileCase& c) { return os << c.name; }

class Autoexec : public ::testing::TestWithParam<FileCase> {};

TEST_P(Autoexec, ReadsAndMendsTheFile) {
    const FileCase& c = GetParam();
    Machine machine;
    machine.write_disk("AUTOEXEC.BAT", c.before);
    const fs::path file = machine.disk() / "AUTOEXEC.BAT";
    // The attribute lives in a user extended attribute, which some file systems refuse; the case
    // is then skipped, not failed.
    if (c.attr == Attr::kHidden && !set_dos_attributes(file, "0x22"))
        GTEST_SKIP() << "no user extended attributes here";
    // Comes after write_disk, since the file could not be written by an ordinary user once its
    // write permission is gone.
    if (c.attr == Attr::kReadOnly) fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);

    const harness::Result r = machine.run("PLNSETUP C:", {"n"});
    ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
    // Every newline in shown moves the prompt down a row: kAdded has two, so the prompt is
    // expected on row 10, and with an empty shown on row 8.
    const int prompt_row = kStageRow + static_cast<int>(std::count(c.shown.begin(), c.shown.end(), '\n'));
    EXPECT_EQ(r.waits[0].rows(kStageRow, prompt_row), c.shown + verify_row('C')) << r.waits[0].dump();
    EXPECT_EQ(machine.read_disk("AUTOEXEC.BAT"), c.after);

    if (c.attr == Attr::kHidden) {
        // getxattr adds no zero byte, so the buffer starts zeroed and its last byte is held back
        // to keep value a proper C string.
        char value[16] = {};
        // A negative result means the attribute is gone, as it would be if the file had been
        // replaced by a new one without it.
        ASSERT_GT(getxattr(file.c_str(), "user.DOSATTRIB", value, sizeof value - 1), 0);
        EXPECT_STREQ(value, "0x22");
    }
}

// The two lines differ in letter case and in their first directory, so the Proposal case can tell
// which one was used: it expects C:\UTIL\, from the second.
const std::string kTwoPaths = "@ECHO OFF\r\nPATH C:\\DOS\r\nSET TEMP=C:\\TMP\r\npath c:\\util;c:\\dos\r\n";

// PATH counts wherever it stands in a line, even inside CLASSPATH in a remark or after 350 other
// characters. When a line is added, an open last line is first closed with CR LF and a final 0x1A
// is dropped, so "@ECHO OFF\x1a" becomes "@ECHO OFF\r\n" plus kPathLine. In new cases, a letter A
// to F right after \x1a would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Files, Autoexec, ::testing::Values(
    FileCase{"path_line", "@ECHO OFF\r\nPATH C:\\DOS;C:\\UTIL\r\n", Attr::kPlain, "",
             "@ECHO OFF\r\nPATH C:\\DOS;C:\\UTIL\r\n"},
    FileCase{"two_path_lines", kTwoPaths, Attr::kPlain, "", kTwoPaths},
    FileCase{"remark_with_classpath", "REM CLASSPATH D:\\OLD\r\n", Attr::kPlain, "", "REM CLASSPATH D:\\OLD\r\n"},
    FileCase{"path_without_backslash", "SET PATH=%PATH%\r\n", Attr::kPlain, "", "SET PATH=%PATH%\r\n"},
    FileCase{"empty", "", Attr::kPlain, kAdded, kPathLine},
    FileCase{"no_path_line", "@ECHO OFF\r\nPROMPT $P$G\r\n", Attr::kPlain, kAdded,
             "@ECHO OFF\r\nPROMPT $P$G\r\n" + kPathLine},
    FileCase{"last_line_open", "@ECHO OFF\r\nPROMPT $P$G", Attr::kPlain, kAdded,
             "@ECHO OFF\r\nPROMPT $P$G\r\n" + kPathLine},
    FileCase{"end_mark", "@ECHO OFF\r\n\x1a", Attr::kPlain, kAdded, "@ECHO OFF\r\n" + kPathLine},
    FileCase{"end_mark_after_open_line", "@ECHO OFF\x1a", Attr::kPlain, kAdded, "@ECHO OFF\r\n" + kPathLine},
    FileCase{"text_behind_end_mark", "@ECHO OFF\r\n\x1aREM\r\n", Attr::kPlain, kUnchanged,
             "@ECHO OFF\r\n\x1aREM\r\n"},
    FileCase{"path_in_a_long_line", std::string(350, 'X') + " PATH C:\\BIN\r\n", Attr::kPlain, "",
             std::string(350, 'X') + " PATH C:\\BIN\r\n"},
    FileCase{"hidden", "@ECHO OFF\r\n", Attr::kHidden, kAdded, "@ECHO OFF\r\n" + kPathLine},
    FileCase{"hidden_with_path_line", "PATH C:\\DOS\r\n", Attr::kHidden, "", "PATH C:\\DOS\r\n"},
    FileCase{"read_only", "@ECHO OFF\r\n", Attr::kReadOnly, kUnchanged, "@ECHO OFF\r\n"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AutoexecRuns, TheSecondRunFindsTheAddedLine) {
    Machine machine;
    machine.write_disk("AUTOEXEC.BAT", "@ECHO OFF");
    const harness::Result first = machine.run("PLNSETUP C:", {"n"});
    ASSERT_EQ(first.waits.size(), 1u) << first.final.dump();
    EXPECT_EQ(first.waits[0].row(kStageRow), "   No path found.  Adding ... - Done");

    // Uses the same Machine, so this run reads the file the first one left. Finding the added
    // line, it prints nothing and the prompt moves up to kStageRow.
    const harness::Result second = machine.run("PLNSETUP C:", {"n"});
    ASSERT_EQ(second.waits.size(), 1u) << second.final.dump();
    EXPECT_EQ(second.waits[0].row(kStageRow), verify_row('C'));
    EXPECT_EQ(machine.read_disk("AUTOEXEC.BAT"), "@ECHO OFF\r\n" + kPathLine);
}

TEST(AutoexecRuns, WithoutTheFileNotesThatNoLaunchersComeAndGoesOn) {
    Machine machine;
    const harness::Result r = machine.run("PLNSETUP C:", {"n"});
    ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
    EXPECT_EQ(r.waits[0].rows(kStageRow, kStageRow + 3),
              "\n   No autoexec.bat file found on c:\\\n"
              "   NOTE: Batch files for PLANORIX and DUESOON will NOT be installed\n" +
                  verify_row('C'));
    // The stage reports the missing file but must not create one.
    EXPECT_FALSE(fs::exists(machine.disk() / "AUTOEXEC.BAT"));
}

TEST(AutoexecRuns, AFolderNamedLikeTheFileIsNoFile) {
    Machine machine;
    fs::create_directory(machine.disk() / "AUTOEXEC.BAT");
    const harness::Result r = machine.run("PLNSETUP C:", {"n"});
    ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
    // The message starts with a blank row, hence kStageRow + 1.
    EXPECT_EQ(r.waits[0].row(kStageRow + 1), "   No autoexec.bat file found on c:\\");
}

TEST(AutoexecRuns, AWriteProtectedDriveIsLeftAlone) {
    Machine machine;
    machine.write_disk("AUTOEXEC.BAT", "@ECHO OFF\r\n");
    // The destination is the diskette; C: is read-only.
    const harness::Result r =
        machine.run("PLNSETUP A:", {"n"}, {"--free", "A=2048000", "--readonly", "C"});
    ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
    // The prompt names A, the destination, although the file that could not be updated is on C:.
    EXPECT_EQ(r.waits[0].rows(kStageRow, kStageRow + 2), kUnchanged + verify_row('A'));
    EXPECT_EQ(machine.read_disk("AUTOEXEC.BAT"), "@ECHO OFF\r\n");
}

TEST(AutoexecRuns, AMachineWithoutDriveCHasNoFile) {
    Machine machine;
    // An AUTOEXEC.BAT in the diskette's root is not C:\AUTOEXEC.BAT.
    harness::write_file(machine.diskette() / "AUTOEXEC.BAT", "@ECHO OFF\r\n");
    harness::Options options;
    // Only A: is mounted here, which is why the test calls run_doscmd itself with its own options.
    options.args = harness::mount_options({{'A', machine.diskette()}});
    options.args.insert(options.args.end(), {"--free", "A=2048000", "--date", "2026-12-22"});
    options.keys = {"n"};
    const harness::Result r = harness::run_doscmd(options, "PLNSETUP A:");
    ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
    EXPECT_EQ(r.waits[0].rows(kStageRow, kStageRow + 3),
              "\n   No autoexec.bat file found on c:\\\n"
              "   NOTE: Batch files for PLANORIX and DUESOON will NOT be installed\n" +
                  verify_row('A'));
    EXPECT_EQ(harness::read_file(machine.diskette() / "AUTOEXEC.BAT"), "@ECHO OFF\r\n");
}

struct ProposalCase {
    const char* name;
    std::string autoexec;
    std::string batch_dir;
};

std::ostream& operator<<(std::ostream& os, const ProposalCase& c) { return os << c.name; }

class Proposal : public ::testing::TestWithParam<ProposalCase> {};

// After Y and the install directory, the launcher stage proposes the batch
// directory that this stage found.
TEST_P(Proposal, IsTheBatchDirectoryFound) {
    const ProposalCase& c = GetParam();
    Machine machine(true);
    machine.write_disk("AUTOEXEC.BAT", c.autoexec);
    // One entry per wait: "y" answers the prompt, Enter accepts the install directory, and Ctrl-C
    // stops the run at the batch directory field, whose screen is waits[2].
    const harness::Result r = machine.run("PLNSETUP C:", {"y", "<Enter>", "<C-c>"}, {"--free", "C=100000000"});
    ASSERT_EQ(r.waits.size(), 3u) << r.final.dump();
    const std::string screen = r.waits[2].dump();
    // The newline pins the end of the field; without it an expected "C:\" would also match
    // "C:\DOS\".
    EXPECT_NE(screen.find("Batch Dir => " + c.batch_dir + "\n"), std::string::npos) << screen;
}

// The proposal is the first directory of the path line, in capitals, with a closing backslash and
// with C: where no drive is given: "PATH=\DOS;C:\UTIL" gives "C:\DOS\". A path line without a
// backslash gives "C:\", and so does the line the stage adds itself.
INSTANTIATE_TEST_SUITE_P(Files, Proposal, ::testing::Values(
    ProposalCase{"two_path_lines", kTwoPaths, "C:\\UTIL\\"},
    ProposalCase{"remark_with_classpath", "REM CLASSPATH D:\\OLD\r\n", "D:\\OLD\\"},
    ProposalCase{"no_drive_letter", "PATH=\\DOS;C:\\UTIL\r\n", "C:\\DOS\\"},
    ProposalCase{"no_backslash", "SET PATH=%PATH%\r\n", "C:\\"},
    ProposalCase{"added", "@ECHO OFF\r\n", "C:\\"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace plnsetup_test
