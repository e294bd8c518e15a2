// The internal commands on a scratch machine: each case runs its command
// lines and compares what they show, the status and every entry of the tree
// afterwards. C: holds a few files and folders, a pair of names that differ
// only in case, a read-only file, and links that lead out of the drive to a
// folder beside it; A: is write-protected.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "harness/case_name.h"
#include "harness/files.h"
#include "harness/subreaper_guard.h"
#include "harness/temp_tree.h"
#include "scripted_host.h"
#include "shell/interpreter.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Mode 0444. RO.TXT gets it so that DEL meets a file without a write permission.
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// Every entry's time: 22 December 2026, 10:05, local time.
time_t stamp() {
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December. With tm_isdst at -1, mktime
    // works out daylight saving itself, and the listings read 10:05a in whatever time zone the
    // tests run.
    struct tm tm {};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 22;
    tm.tm_hour = 10;
    tm.tm_min = 5;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// Each test gets its own tree, machine, host and interpreter, so a case may delete or rename
// without touching the next one.
class InternalCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // 25 bytes, the size DIR shows: two lines of 7 with their CR LF, the Ctrl-Z, and 10 after
        // it. TYPE must stop at the Ctrl-Z.
        tree.write("c/NOTES.TXT", "hello\r\nworld\r\n\x1a not shown");
        tree.write("c/README", "r");
        tree.write("c/RO.TXT", "ro", kReadOnly);
        tree.write("c/TWIN.TXT", "upper");
        tree.write("c/twin.txt", "lower");
        tree.write("c/DATA/A.VNT", "a");
        tree.write("c/DATA/B.VNT", "bb");
        tree.dir("c/EMPTY");
        tree.write("a/DISK.TXT", "disk");
        tree.dir("a/SUB");
        tree.write("outside/SECRET.TXT", "secret");
        // A link's target is read relative to the folder that holds the link, so from c/ this
        // reaches outside/ beside it.
        fs::create_directory_symlink("../outside", tree.root() / "c/OUT");
        fs::create_symlink("../outside/SECRET.TXT", tree.root() / "c/OUTFILE.TXT");
        // The first is the access time, the second the modification time. They are set after all
        // entries exist, since creating an entry in a directory moves that directory's own time.
        const timespec times[2] = {{stamp(), 0}, {stamp(), 0}};
        // The iterator does not descend through directory links, and AT_SYMLINK_NOFOLLOW stamps a
        // link itself instead of its target.
        for (const auto& e : fs::recursive_directory_iterator(tree.root()))
            utimensat(AT_FDCWD, e.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
        // Taken once the tree is complete; the cases state their changes against this set.
        before = harness::names_below(tree.root());

        // Built from defaults and then assigned over the shared dos::machine(), so that nothing an
        // earlier test left there, such as a DOS PATH, carries over. Drives are indexed from A: as
        // 0, hence 2 for C:. A mount that fails ends SetUp, and the test body is then skipped.
        dos::Machine m;
        ASSERT_TRUE(dos::mount_drive(&m.drives[0], (tree.root() / "a").string()));
        m.drives[0].readonly = true;
        // The free space is a set number on both drives, because the host's real figure would make
        // the last line of DIR differ from run to run.
        m.drives[0].fixed_free = 0;
        ASSERT_TRUE(dos::mount_drive(&m.drives[2], (tree.root() / "c").string()));
        m.drives[2].fixed_free = 1048576;
        m.current = 2;
        dos::machine() = m;
        dos::change_dir("C:\\");
    }

    // The order matters: interpreter is built on host, so host comes first. Destruction runs
    // backwards, so the interpreter goes before the host, the tree after both, and the guard last.
    harness::SubreaperGuard subreaper;
    harness::TempTree tree{"internal-"};
    Names before;
    ScriptedHost host;
    shell::Interpreter interpreter{host};
};

// An aggregate filled by position: a case that needs a late field writes {} for those it skips,
// and a case that succeeds and changes nothing can stop after out.
struct Case {
    const char* name;
    std::vector<std::string> lines;  // typed one after the other
    std::string out;                 // all they show
    int status = 0;                  // of the last one
    // Paths start at the root of the tree and use the host's spelling, such as c/README.
    Names added = {}, removed = {};  // entries of the tree, against the fixture
    // An entry of nullopt is a break at that point: the command shows ^C and ends with status 130.
    std::deque<std::optional<std::string>> typed = {};  // lines the commands read
    std::deque<std::optional<int>> keys = {};           // keys the commands read
};

// gtest finds this by argument type, so it must stay in the namespace of Case. A failing case is
// then printed by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the one in InternalCommands.
class Commands : public InternalCommands, public ::testing::WithParamInterface<Case> {};

TEST_P(Commands, ShowAndChangeWhatDosWould) {
    const Case& c = GetParam();
    host.typed_lines = c.typed;
    host.keys = c.keys;
    int status = -1;
    // Only the last status is kept. A failure in an earlier line shows up through the output or
    // the tree. The -1 makes a case without lines fail.
    for (const std::string& line : c.lines) status = interpreter.run(line);
    EXPECT_EQ(host.out, c.out);
    EXPECT_EQ(status, c.status);
    Names want = before;
    // The count of 1 catches a misspelt name in removed, which would otherwise be erased from
    // nothing without notice.
    for (const std::string& n : c.removed) EXPECT_EQ(want.erase(n), 1u) << n;
    want.insert(c.added.begin(), c.added.end());
    // The sets must be equal, so an unexpected entry fails as much as a missing one. Only names
    // are compared; what COPY CON writes is checked in a test of its own.
    EXPECT_EQ(harness::names_below(tree.root()), want);
    // A write through one of the links would change no name, so the content behind them is checked
    // after every case.
    EXPECT_EQ(harness::read_file(tree.root() / "outside/SECRET.TXT"), "secret");
}

// What DIR shows above the entries of the root of C:. Cases for other directories spell their
// header out, since the path in it differs.
const std::string kHead = "\n Volume in drive C has no label\n Directory of C:\\\n\n";
// The number is the fixed_free that SetUp gives drive C:.
const std::string kFree = "                     1048576 bytes free\n";

// Directories count as files but add no bytes: the root has DATA, EMPTY and four files, so 6, and
// 25 + 1 + 2 + 5 = 33 bytes. In DATA the two dot entries bring the count to 4. The case twins
// share one DOS name and are listed once, and the links are left out. The wide form puts five
// names of 16 columns on a line. The header is already out when a search finds nothing, while a
// bad drive, switch or second path is refused before it.
INSTANTIATE_TEST_SUITE_P(Dir, Commands, ::testing::Values(
    Case{"root", {"DIR"},
         kHead +
         "DATA         <DIR>     12-22-26  10:05a\n"
         "EMPTY        <DIR>     12-22-26  10:05a\n"
         "NOTES    TXT        25 12-22-26  10:05a\n"
         "README               1 12-22-26  10:05a\n"
         "RO       TXT         2 12-22-26  10:05a\n"
         "TWIN     TXT         5 12-22-26  10:05a\n"
         "        6 file(s)         33 bytes\n" + kFree},
    Case{"wide", {"dir/w"},
         kHead +
         "[DATA]          [EMPTY]         NOTES.TXT       README          RO.TXT\n"
         "TWIN.TXT\n"
         "        6 file(s)         33 bytes\n" + kFree},
    Case{"pattern", {"DIR *.TXT"},
         kHead +
         "NOTES    TXT        25 12-22-26  10:05a\n"
         "RO       TXT         2 12-22-26  10:05a\n"
         "TWIN     TXT         5 12-22-26  10:05a\n"
         "        3 file(s)         32 bytes\n" + kFree},
    Case{"a_directory_with_its_dot_entries", {"DIR DATA"},
         "\n Volume in drive C has no label\n Directory of C:\\DATA\n\n"
         ".            <DIR>     12-22-26  10:05a\n"
         "..           <DIR>     12-22-26  10:05a\n"
         "A        VNT         1 12-22-26  10:05a\n"
         "B        VNT         2 12-22-26  10:05a\n"
         "        4 file(s)          3 bytes\n" + kFree},
    Case{"a_name_without_extension_is_name_dot_star", {"dir readme"},
         kHead + "README               1 12-22-26  10:05a\n        1 file(s)          1 bytes\n" + kFree},
    Case{"nothing_matches", {"DIR *.XYZ"}, kHead + "File not found\n", 1},
    Case{"a_link_out_of_the_drive_is_not_there", {"DIR OUT"}, kHead + "File not found\n", 1},
    Case{"the_read_only_drive", {"DIR A:"},
         "\n Volume in drive A has no label\n Directory of A:\\\n\n"
         "DISK     TXT         4 12-22-26  10:05a\n"
         "SUB          <DIR>     12-22-26  10:05a\n"
         "        2 file(s)          4 bytes\n"
         "                           0 bytes free\n"},
    Case{"a_drive_not_mounted", {"DIR B:"}, "Invalid drive\n", 1},
    Case{"a_bad_switch", {"DIR /X"}, "Invalid switch - /X\n", 1},
    Case{"two_paths", {"DIR A: C:"}, "Too many parameters - C:\n", 1}),
    harness::CaseName());

// A name typed exactly as one twin is spelled picks that twin; any other mix of case, as in
// Twin.Txt, gets TWIN.TXT. A device name counts in any directory and with any extension, so
// C:\DATA\PRN.TXT is PRN, and reading NUL succeeds with nothing. A wildcard is not expanded but
// reported like a missing file.
INSTANTIATE_TEST_SUITE_P(Type, Commands, ::testing::Values(
    Case{"up_to_the_end_mark", {"TYPE NOTES.TXT"}, "hello\nworld\n"},
    Case{"the_exact_spelling_of_a_case_twin", {"type twin.txt"}, "lower"},
    Case{"the_first_of_case_twins", {"type Twin.Txt"}, "upper"},
    Case{"a_missing_file", {"TYPE NONE.TXT"}, "File not found - NONE.TXT\n", 1},
    Case{"a_link_out_of_the_drive", {"TYPE OUTFILE.TXT"}, "File not found - OUTFILE.TXT\n", 1},
    Case{"a_directory", {"TYPE DATA"}, "Access denied\n", 1},
    Case{"the_nul_device", {"TYPE NUL"}, ""},
    Case{"another_device", {"TYPE C:\\DATA\\PRN.TXT"}, "Read fault error reading device PRN\n", 1},
    Case{"a_wildcard", {"TYPE *.TXT"}, "File not found - *.TXT\n", 1},
    Case{"no_name", {"TYPE"}, "Required parameter missing\n", 1}),
    harness::CaseName());

// Only a single y or n in either case answers the question: "yes" is asked again, and N ends with
// status 0 and nothing deleted. A directory name stands for everything in it, yet the directory
// itself stays. RO.TXT needs a check by the command, because the host lets a file be removed when
// its folder is writable, whatever the file's own mode.
INSTANTIATE_TEST_SUITE_P(Del, Commands, ::testing::Values(
    Case{"a_file", {"DEL README"}, "", 0, {}, {"c/README"}},
    Case{"erase_a_pattern", {"ERASE DATA\\*.VNT"}, "", 0, {}, {"c/DATA/A.VNT", "c/DATA/B.VNT"}},
    Case{"star_dot_star_asks_yes", {"DEL DATA\\*.*"},
         "All files in directory will be deleted!\nAre you sure (Y/N)?y\n", 0, {},
         {"c/DATA/A.VNT", "c/DATA/B.VNT"}, {"y"}},
    Case{"a_directory_is_all_of_it_and_asks_again_until_y_or_n", {"DEL DATA"},
         "All files in directory will be deleted!\nAre you sure (Y/N)?yes\nAre you sure (Y/N)?N\n", 0, {}, {},
         {"yes", "N"}},
    Case{"a_break_at_the_question", {"DEL *.*"},
         "All files in directory will be deleted!\nAre you sure (Y/N)?^C\n", 130, {}, {}, {std::nullopt}},
    Case{"one_of_case_twins", {"DEL TWIN.TXT"}, "", 0, {}, {"c/TWIN.TXT"}},
    Case{"a_read_only_file", {"DEL RO.TXT"}, "Access denied\n", 1},
    Case{"the_read_only_drive", {"DEL A:\\DISK.TXT"}, "Access denied\n", 1},
    Case{"a_link_out_of_the_drive", {"DEL OUTFILE.TXT"}, "File not found\n", 1},
    Case{"a_device", {"DEL NUL"}, "Access denied\n", 1},
    Case{"a_missing_file", {"DEL NONE.TXT"}, "File not found\n", 1},
    Case{"two_names", {"DEL README NOTES.TXT"}, "Too many parameters - NOTES.TXT\n", 1}),
    harness::CaseName());

// Wildcards in the new name take characters from the old one at the same place: for NOTES.TXT,
// ?ODES.* keeps the N, adds ODES and keeps TXT, giving NODES.TXT. A source that is missing and a
// target that exists share one message. The new name may not carry a path, not even one on the
// same drive.
INSTANTIATE_TEST_SUITE_P(Ren, Commands, ::testing::Values(
    Case{"a_file_keeps_the_case_typed", {"REN README ReadMe.Txt"}, "", 0, {"c/ReadMe.Txt"}, {"c/README"}},
    Case{"rename_with_wildcards", {"RENAME DATA\\*.VNT *.OLD"}, "", 0, {"c/DATA/A.OLD", "c/DATA/B.OLD"},
         {"c/DATA/A.VNT", "c/DATA/B.VNT"}},
    Case{"question_marks_take_the_old_characters", {"REN NOTES.TXT ?ODES.*"}, "", 0, {"c/NODES.TXT"},
         {"c/NOTES.TXT"}},
    Case{"onto_an_existing_name", {"REN NOTES.TXT RO.TXT"}, "Duplicate file name or file not found\n", 1},
    Case{"a_missing_file", {"REN NONE.TXT X.TXT"}, "Duplicate file name or file not found\n", 1},
    Case{"a_link_out_of_the_drive", {"REN OUTFILE.TXT X.TXT"}, "Duplicate file name or file not found\n", 1},
    Case{"one_of_case_twins", {"REN TWIN.TXT PAIR.TXT"}, "", 0, {"c/PAIR.TXT"}, {"c/TWIN.TXT"}},
    Case{"the_read_only_drive", {"REN A:DISK.TXT NEW.TXT"}, "Access denied\n", 1},
    Case{"a_path_in_the_new_name", {"REN README C:\\X"}, "Invalid parameter\n", 1},
    Case{"one_name", {"REN README"}, "Required parameter missing\n", 1},
    Case{"three_names", {"REN README A.TXT B.TXT"}, "Too many parameters - B.TXT\n", 1}),
    harness::CaseName());

INSTANTIATE_TEST_SUITE_P(MdRd, Commands, ::testing::Values(
    Case{"md_makes_one_level", {"MD NEW", "MKDIR NEW\\SUB"}, "", 0, {"c/NEW", "c/NEW/SUB"}},
    Case{"md_of_a_name_there", {"MD DATA"}, "Unable to create directory\n", 1},
    Case{"md_on_the_read_only_drive", {"MD A:\\NEW"}, "Unable to create directory\n", 1},
    Case{"md_through_a_link_out", {"MD OUT\\NEW"}, "Unable to create directory\n", 1},
    Case{"md_of_a_device", {"MD NUL"}, "Unable to create directory\n", 1},
    Case{"rd_of_an_empty_directory", {"RD EMPTY"}, "", 0, {}, {"c/EMPTY"}},
    Case{"rd_of_one_that_holds_files", {"RMDIR DATA"}, "Invalid path, not directory,\nor directory not empty\n", 1},
    Case{"rd_of_a_file", {"RD README"}, "Invalid path, not directory,\nor directory not empty\n", 1},
    Case{"rd_of_the_root", {"RD \\"}, "Invalid path, not directory,\nor directory not empty\n", 1},
    Case{"rd_of_a_link_out", {"RD OUT"}, "Invalid path, not directory,\nor directory not empty\n", 1},
    Case{"rd_of_the_current_directory", {"CD EMPTY", "RD \\EMPTY"},
         "Attempt to remove current directory - C:\\EMPTY\n", 1},
    Case{"rd_on_the_read_only_drive", {"RD A:\\SUB"}, "Access denied\n", 1}),
    harness::CaseName());

// COPY CON: lines until one with Ctrl-Z; nothing before that is a file.
INSTANTIATE_TEST_SUITE_P(CopyCon, Commands, ::testing::Values(
    Case{"lines_until_ctrl_z", {"COPY CON NEW.TXT"}, "one\ntwo\x1a rest\n        1 file(s) copied\n", 0,
         {"c/NEW.TXT"}, {}, {"one", "two\x1a rest"}},
    Case{"over_a_file", {"copy con readme"}, "\x1a\n        1 file(s) copied\n", 0, {}, {}, {"\x1a"}},
    Case{"a_break_leaves_no_file", {"COPY CON NEW.TXT"}, "one\n^C\n", 130, {}, {}, {"one", std::nullopt}},
    Case{"the_read_only_drive_is_refused_first", {"COPY CON A:\\NEW.TXT"},
         "Access denied\n        0 file(s) copied\n", 1},
    Case{"to_nul", {"COPY CON NUL"}, "gone\x1a\n        1 file(s) copied\n", 0, {}, {}, {"gone\x1a"}},
    Case{"to_con", {"COPY CON CON"}, "shown\nshown\n\x1a\n        1 file(s) copied\n", 0, {}, {},
         {"shown", "\x1a"}}),
    harness::CaseName());

// The table above compares only names, so the bytes are checked here.
TEST_F(InternalCommands, CopyConWritesTheLinesWithDosLineEnds) {
    host.typed_lines = {"one", "two\x1a rest"};
    EXPECT_EQ(interpreter.run("COPY CON NEW.TXT"), 0);
    // Text before the Ctrl-Z on its line is kept, without a line end; the mark and what follows it
    // are not written.
    EXPECT_EQ(tree.read("c/NEW.TXT"), "one\r\ntwo");
    host.typed_lines = {"\x1a"};
    EXPECT_EQ(interpreter.run("COPY CON README"), 0);
    // A Ctrl-Z as the first character replaces the old content with an empty file.
    EXPECT_EQ(tree.read("c/README"), "");
}

TEST_F(InternalCommands, DirPausesAfterEachPage) {
    // F10 to F39, two digits each so that the order by name is the order by number. They are
    // written after SetUp and carry the present time, so the checks below leave dates alone.
    for (int i = 0; i < 30; ++i) tree.write("c/MANY/F" + std::to_string(10 + i) + ".TXT", "x");
    // One key for the one pause expected.
    host.keys = {' '};
    EXPECT_EQ(interpreter.run("DIR MANY /P"), 0);
    // The header and 19 entries fill the first page.
    const std::string pause = "Press any key to continue . . .\n\n(continuing C:\\MANY)\n";
    const size_t at = host.out.find(pause);
    ASSERT_NE(at, std::string::npos) << host.out;
    EXPECT_NE(host.out.find("F26      TXT"), std::string::npos);
    // An entry line is 39 characters long, so this holds only if F26 is the last line before the
    // pause. The 19 entries are the two dot entries and F10 to F26.
    EXPECT_EQ(host.out.rfind("F26      TXT"), host.out.rfind("\n", at - 1) - 39);
    // The remaining 13 entries and the two closing lines fit on the second page, so there is no
    // second pause.
    EXPECT_EQ(host.out.find(pause, at + 1), std::string::npos);
    // 30 files of one byte, and the two dot entries in the count.
    EXPECT_NE(host.out.find("       32 file(s)         30 bytes\n"), std::string::npos);
    // No key: a break, which stops it at the first pause.
    host.out.clear();
    EXPECT_EQ(interpreter.run("DIR MANY /P"), shell::Interpreter::kBreakStatus);
    // 31 characters of prompt, its line end, ^C and another line end make 35.
    EXPECT_EQ(host.out.substr(host.out.size() - 35), "Press any key to continue . . .\n^C\n");
}

TEST_F(InternalCommands, SetChangesTheEnvironmentThatProgramsInherit) {
    EXPECT_EQ(interpreter.run("SET doscmd_test_greeting=Hello, World "), 0);
    // The name is stored in capitals, the value exactly as typed, with its trailing space. getenv
    // sees it because SET changes the environment of this very process, which child processes
    // inherit.
    EXPECT_STREQ(std::getenv("DOSCMD_TEST_GREETING"), "Hello, World ");
    host.out.clear();
    interpreter.run("SET");
    // The line end in front ties the match to the start of a line, so a longer name with this
    // ending cannot pass.
    EXPECT_NE(host.out.find("\nDOSCMD_TEST_GREETING=Hello, World \n"), std::string::npos) << host.out;
    // DOSCON_ variables are kept out of the listing, and the loop below shows that SET refuses one
    // as well.
    EXPECT_EQ(host.out.find("DOSCON_"), std::string::npos);
    // PATH is the DOS PATH, never the host's.
    EXPECT_EQ(("\n" + host.out).find("\nPATH=/"), std::string::npos) << host.out;
    interpreter.run("SET PATH=C:\\DOS;C:\\UTIL");
    // PATH is kept in the machine and not in the process environment.
    EXPECT_EQ(dos::machine().dos_path, "C:\\DOS;C:\\UTIL");
    host.out.clear();
    interpreter.run("SET");
    EXPECT_NE(host.out.find("\nPATH=C:\\DOS;C:\\UTIL\n"), std::string::npos) << host.out;

    EXPECT_EQ(interpreter.run("SET DOSCMD_TEST_GREETING="), 0);
    EXPECT_EQ(std::getenv("DOSCMD_TEST_GREETING"), nullptr);
    // No equals sign, no name before it, and a reserved name.
    for (const char* bad : {"SET DOSCMD_TEST_GREETING", "SET =x", "SET DOSCON_SCREEN=x"}) {
        host.out.clear();
        EXPECT_EQ(interpreter.run(bad), 1) << bad;
        EXPECT_EQ(host.out, "Syntax error\n") << bad;
    }
    // The environment grows by at most 32 KiB.
    const std::string big(120, 'v');
    int refused = 0;
    // Each variable takes about 136 bytes: 12 of prefix, up to 3 digits, the equals sign and 120
    // of value. 32768 / 136 is about 240, so the refusal comes well before 400. If it never came,
    // refused would stay 0 and fail the check below.
    for (int i = 0; i < 400 && refused == 0; ++i) {
        host.out.clear();
        interpreter.run("SET DOSCMD_TEST_" + std::to_string(i) + "=" + big);
        if (!host.out.empty()) {
            refused = i;
            EXPECT_EQ(host.out, "Out of environment space\n");
        }
    }
    // The bounds are loose, so they do not depend on how the separators are counted.
    EXPECT_GT(refused, 200);
    EXPECT_LT(refused, 300);
    // The variables belong to the process and would outlive this test.
    for (int i = 0; i < refused; ++i) interpreter.run("SET DOSCMD_TEST_" + std::to_string(i) + "=");
}

TEST_F(InternalCommands, ClsVerAndHelp) {
    host.out = "before";
    interpreter.run("CLS");
    EXPECT_EQ(host.screens_cleared, 1);
    // Clearing the screen also empties what the scripted host has collected, hence the text put
    // there first.
    EXPECT_EQ(host.out, "");
    interpreter.run("VER");
    EXPECT_EQ(host.out, "\ndoscmd Version 1.2\n");
    host.out.clear();
    interpreter.run("HELP");
    // rfind from position 0 can match only at the start, so this asks whether the output begins
    // with CALL.
    EXPECT_EQ(host.out.rfind("CALL         Runs a batch file from a batch file", 0), 0u) << host.out;
    EXPECT_NE(host.out.find("\nREN, RENAME  Renames files\n"), std::string::npos);
    EXPECT_NE(host.out.find("\nX:           Makes drive X: the current drive\n"), std::string::npos);
    // One line for each command, its name first.
    for (const char* line : {"CALL ", "CD, CHDIR ", "CLS ", "COPY ", "DEL, ERASE ", "DIR ", "ECHO ", "EXIT ", "GOTO ",
                             "HELP ", "IF ", "MD, MKDIR ", "PATH ", "PAUSE ", "RD, RMDIR ", "REM ", "REN, RENAME ",
                             "SET ", "TYPE ", "VER "})
        EXPECT_NE(("\n" + host.out).find(std::string("\n") + line), std::string::npos) << line;
    host.out.clear();
    // Either name of a command, in any case, finds the line they share.
    interpreter.run("help erase");
    EXPECT_EQ(host.out, "DEL, ERASE   Deletes files\n");
    host.out.clear();
    EXPECT_EQ(interpreter.run("HELP FORMAT"), 1);
    EXPECT_EQ(host.out, "Help not available for this command\n");
}

}  // namespace
}  // namespace shell_test
