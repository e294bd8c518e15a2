// doscmd run headless as a user or the installer runs it: the launcher, its
// machine as a started program sees it, and commands end to end.
#include <gtest/gtest.h>

#include <fstream>

#include "console/dos/machine.h"
#include "harness/doscmd.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/moxil_launchers.h"
#include "harness/temp_tree.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using harness::TempTree;

using Strings = std::vector<std::string>;

// What the recording program saw, one entry per run.
struct Record {
    Strings args;
    // cwd is a host path, not a DOS one; machine is the encoded text that dos::decode_machine
    // reads back.
    std::string cwd, machine, comspec;
    Strings probes;  // free space and write probes, when asked for
};

// The first list is taken by value, so the caller's own list stays unchanged.
Strings with(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A test installs the recorder, sets extra_env or pinned_date if it needs them, and then calls
// run(), which reads both at that moment. The recorder finds its output file through the
// environment, and records() reads that file back after doscmd has ended.
class DoscmdTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.dir("a");
        tree.dir("c/MOXIL");
        // Only the name is set here. If no recorder ever runs, the file does not exist and
        // records() gives an empty list.
        record_file = (tree.root() / "record.txt").string();
    }
    // Puts the recording program on the tree as `relative`.
    void install_recorder(const std::string& relative) {
        fs::create_directories((tree.root() / relative).parent_path());
        // copy_file makes no directories, hence the step before it, and it fails if the target
        // exists, so a tree takes one recorder under each name.
        fs::copy_file(RECORDER_PATH, tree.root() / relative);
    }
    harness::Result run(Strings args, const std::string& cwd = "", Strings keys = {}) {
        harness::Options o;
        o.args = std::move(args);
        // The tree's root lies above both mounted folders, so by default doscmd starts outside its
        // drives and A: is current.
        o.cwd = cwd.empty() ? tree.root().string() : cwd;
        o.keys = std::move(keys);
        o.env = {{"SHELL_RECORD_FILE", record_file}};
        o.env.insert(o.env.end(), extra_env.begin(), extra_env.end());
        o.date = pinned_date;
        return harness::run_doscmd(o);
    }
    Strings mounts() const {
        // Only A: and C: exist, so tests can use B:, D: and Q: as drives that are not there.
        return harness::mount_options({{'A', tree.root() / "a"}, {'C', tree.root() / "c"}});
    }
    // Runs add to the same file, so two calls of run() in one test give two records, in the order
    // they ran.
    std::vector<Record> records() const {
        std::vector<Record> out;
        std::ifstream in(record_file);
        std::string line;
        while (std::getline(in, line)) {
            if (line == "run") {
                // The lines after a "run" line belong to this new entry until the next "run".
                out.emplace_back();
            } else if (out.empty()) {
                // back() on an empty vector is undefined, so lines ahead of the first "run" are
                // passed over.
                continue;
            } else if (line.rfind("arg ", 0) == 0) {
                // Only the four characters of the prefix are cut, so blanks inside an argument
                // survive and an empty argument is still counted.
                out.back().args.push_back(line.substr(4));
            } else if (line.rfind("cwd ", 0) == 0) {
                out.back().cwd = line.substr(4);
            } else if (line.rfind("machine ", 0) == 0) {
                out.back().machine = line.substr(8);
            } else if (line.rfind("comspec ", 0) == 0) {
                out.back().comspec = line.substr(8);
            } else {
                // A line with no known prefix is a probe result and is kept whole, such as "write
                // C ok".
                out.back().probes.push_back(line);
            }
        }
        return out;
    }

    TempTree tree;
    std::string record_file;
    std::vector<std::pair<std::string, std::string>> extra_env;
    std::string pinned_date;  // the date the starter pins, if any
};

TEST_F(DoscmdTest, StartedProgramSeesTheMachine) {
    install_recorder("c/UTIL/REC.EXE");
    // The recorder ends with this status, and doscmd must hand it on as its own.
    extra_env = {{"SHELL_RECORD_EXIT", "5"}};
    // A: is current and the recorder is in C:\UTIL, so "rec" is found only through --path, without
    // its extension and in small letters. The blank in front of "two" separates words and is not
    // part of the argument.
    harness::Result r = run(with(mounts(), {"--readonly", "A", "--free", "C=1048576", "--path",
                                            "C:\\UTIL", "--date", "2026-12-22", "/C", "rec", "one",
                                            " two"}));
    EXPECT_EQ(r.exit_code, 5) << r.err;
    std::vector<Record> recs = records();
    ASSERT_EQ(recs.size(), 1u) << r.final.dump();
    EXPECT_EQ(recs[0].args, (Strings{"one", "two"}));
    EXPECT_EQ(recs[0].cwd, (tree.root() / "a").string());  // A: current, at its root
    // The program is told that doscmd itself is its command interpreter. The expected path is
    // resolved first, because the recorded one has no links in it.
    EXPECT_EQ(recs[0].comspec, fs::canonical(harness::program_path("doscmd")).string());

    dos::Machine m;
    ASSERT_TRUE(dos::decode_machine(recs[0].machine, &m)) << recs[0].machine;
    EXPECT_EQ(m.current, 0);
    EXPECT_EQ(m.drives[0].root, (tree.root() / "a").string());
    EXPECT_TRUE(m.drives[0].readonly);
    // -1 marks a drive without a fixed figure; only C: was given one with --free. Drives are
    // numbered from A: as 0, so C: is 2.
    EXPECT_EQ(m.drives[0].fixed_free, -1);
    EXPECT_EQ(m.drives[2].root, (tree.root() / "c").string());
    EXPECT_FALSE(m.drives[2].readonly);
    EXPECT_EQ(m.drives[2].fixed_free, 1048576);
    EXPECT_FALSE(m.drives[1].mounted);
    EXPECT_EQ(m.dos_path, "C:\\UTIL");
    EXPECT_EQ(m.year, 2026);
    EXPECT_EQ(m.month, 12);
    EXPECT_EQ(m.day, 22);
}

TEST_F(DoscmdTest, DatePinnedByTheStarterHoldsOnNewDrives) {
    install_recorder("a/REC.EXE");
    // run() passes this date outside the command line. The drives are given anew with --mount and
    // no --date, and the date must still reach the program.
    pinned_date = "2031-07-04";
    harness::Result r = run(with(mounts(), {"/C", "REC"}));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<Record> recs = records();
    ASSERT_EQ(recs.size(), 1u);
    dos::Machine m;
    ASSERT_TRUE(dos::decode_machine(recs[0].machine, &m));
    EXPECT_EQ(m.year, 2031);
    EXPECT_EQ(m.month, 7);
    EXPECT_EQ(m.day, 4);
}

TEST_F(DoscmdTest, ReadonlyAndFreeTakeEffect) {
    install_recorder("c/REC.EXE");
    extra_env = {{"SHELL_RECORD_PROBE", "1"}};
    // The two runs differ only in their options, so the second shows what the probes say without
    // them. The results are read from the records, not from the screen.
    run(with(mounts(), {"--readonly", "A", "--free", "C=1048576", "/C", "C:\\REC"}));
    run(with(mounts(), {"/C", "C:\\REC"}));
    std::vector<Record> recs = records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].probes, (Strings{"free C 1048576", "write A refused", "write C ok"}));
    // The probes come in the order checked above: free space first, then the write to A:, then the
    // write to C:.
    EXPECT_EQ(recs[1].probes[1], "write A ok");
    EXPECT_NE(recs[1].probes[0], "free C 1048576");

    // The built-in COPY must respect --readonly too, not only the programs that doscmd starts.
    tree.write("c/BIG.DAT", std::string(4096, 'x'));
    harness::Result r = run(with(mounts(), {"--readonly", "A", "/C", "COPY C:\\BIG.DAT A:\\"}));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.rows(1, 2), "Access denied\n        0 file(s) copied");
    EXPECT_FALSE(fs::exists(tree.root() / "a/BIG.DAT"));
}

TEST_F(DoscmdTest, InstallerCopyCommandAsComspec) {
    tree.write("a/PLANORIX.EXE", "MZ", fs::perms::owner_all);
    // As the run-command service starts it: "/C" and the text as one argument.
    harness::Result r = run(with(mounts(), {"/C", "COPY A:\\PLANORIX.EXE         C:\\MOXIL"}));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // With /C the command itself is not shown, so its output begins in row 1 and the cursor ends
    // at row 2.
    EXPECT_EQ(r.final.rows(1, 2), "        1 file(s) copied\n");
    EXPECT_EQ(r.final.cur_y, 2);
    EXPECT_EQ(fs::status(tree.root() / "c/MOXIL/PLANORIX.EXE").permissions(), fs::perms::owner_all);
}

TEST_F(DoscmdTest, BadOptionsEndWithStatusTwoBeforeDrawing) {
    // This folder is never made, so mounting it must fail.
    std::string none = (tree.root() / "none").string();
    struct Case {
        Strings args;
        std::string message;
    } cases[] = {
        {{"--frobnicate"}, "doscmd: unknown option: --frobnicate\n"},
        {{"--mount", "C=" + none}, "doscmd: --mount C: no such directory: " + none + "\n"},
        {{"--mount", "3=/"}, "doscmd: --mount: drive letter must be one of A to Z, not '3'\n"},
        {{"--date", "2026-02-30"},
         "doscmd: --date: expected a date YYYY-MM-DD from 1980 to 2099, not '2026-02-30'\n"},
        {with(mounts(), {"--readonly", "D"}), "doscmd: --readonly: drive D: is not mounted\n"},
        {with(mounts(), {"--free", "B=100"}), "doscmd: --free: drive B: is not mounted\n"},
    };
    for (const Case& c : cases) {
        // The command would put "drawn" on the screen if doscmd went on after a bad option; the
        // empty row 1 below shows that it did not.
        harness::Result r = run(with(c.args, {"/C", "ECHO drawn"}));
        EXPECT_EQ(r.exit_code, 2) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.final.row(1), "") << c.message;
    }
}

TEST_F(DoscmdTest, HelpPrintsTheUsage) {
    std::string out = (tree.root() / "help.txt").string();
    // run() has no way to send standard output to a file, so the options are filled in here.
    harness::Options o;
    o.args = {"--help"};
    o.stdout_file = out;
    harness::Result r = harness::run_doscmd(o);
    EXPECT_EQ(r.exit_code, 0);
    std::ifstream in(out);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("Usage: doscmd [--mount X=DIR]...", 0), 0u) << first;
    // And the internal commands, one line each, as HELP lists them.
    const std::string help = harness::read_file(out);
    // The line break in front ties each entry to the start of a line, and the one at the end,
    // where given, to the whole line.
    for (const char* line : {"\n  CALL         Runs a batch file", "\n  DIR          Lists the files of a directory",
                             "\n  REN, RENAME  Renames files\n", "\n  X:           Makes drive X: the current drive\n"})
        EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
}

TEST_F(DoscmdTest, CurrentDriveFollowsTheHostDirectory) {
    tree.dir("c/MOXIL/DATA");
    EXPECT_EQ(run(with(mounts(), {"/C", "CD"})).final.row(1), "A:\\");
    EXPECT_EQ(run(with(mounts(), {"/C", "CD"}), (tree.root() / "c/MOXIL/DATA").string()).final.row(1),
              "C:\\MOXIL\\DATA");
    EXPECT_EQ(run(with(mounts(), {"/C", "CD"}), (tree.root() / "c").string()).final.row(1), "C:\\");
    // A folder deeper than a current directory the machine can hand on:
    // the drive starts at its root.
    fs::path deep = tree.root() / "c";
    // Nine names of 120 characters make a path of over 1080 below C:, though each name alone is
    // short enough for the host.
    for (int i = 0; i < 9; ++i) deep /= std::string(120, 'D');
    fs::create_directories(deep);
    EXPECT_EQ(run(with(mounts(), {"/C", "CD"}), deep.string()).final.row(1), "C:\\");
}

TEST_F(DoscmdTest, PathComesFromTheLastPathLineOfAutoexec) {
    tree.write("c/AUTOEXEC.BAT",
               "@ECHO OFF\r\nPATH C:\\OLD\r\nset path=C:\\DOS;C:\\UTIL\r\nREM PATH C:\\NO\r\n");
    EXPECT_EQ(run(with(mounts(), {"/C", "PATH"})).final.row(1), "PATH=C:\\DOS;C:\\UTIL");
    // AUTOEXEC.BAT is still there, so this shows that --path wins over it.
    EXPECT_EQ(run(with(mounts(), {"--path", "C:\\BIN", "/C", "PATH"})).final.row(1), "PATH=C:\\BIN");
    fs::remove(tree.root() / "c/AUTOEXEC.BAT");
    EXPECT_EQ(run(with(mounts(), {"/C", "PATH"})).final.row(1), "No Path");
}

TEST_F(DoscmdTest, DuesoonFromThePathStartsTheChecker) {
    install_recorder("c/MOXIL/DUEWATCH.EXE");
    tree.write("c/DOS/DUESOON.BAT", harness::kDuesoonBat);
    tree.write("c/AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
    std::string moxil = (tree.root() / "c/MOXIL").string();

    // The current directory is C:\MOXIL and the batch file is in C:\DOS, so it is found only
    // through the PATH line.
    harness::Result r = run(with(mounts(), {"/C", "DUESOON"}), moxil);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The batch file's first line is still shown with its prompt, because echo is on until that
    // line has run.
    EXPECT_EQ(r.final.rows(1, 3), "\nC:\\MOXIL>echo off\n");
    r = run(with(mounts(), {"/C", "DUESOON 14"}), moxil);
    EXPECT_EQ(r.exit_code, 0) << r.err;

    std::vector<Record> recs = records();
    ASSERT_EQ(recs.size(), 2u);
    // Without a parameter the batch file passes /90; with 14 it passes /14.
    EXPECT_EQ(recs[0].args, (Strings{"c:\\MOXIL\\duewatch.vnt", "c:\\MOXIL\\calendar.vnt", "/90"}));
    EXPECT_EQ(recs[1].args, (Strings{"c:\\MOXIL\\duewatch.vnt", "c:\\MOXIL\\calendar.vnt", "/14"}));
    EXPECT_EQ(recs[0].cwd, moxil);
}

TEST_F(DoscmdTest, BatchFileWithDriveChangeAndCd) {
    install_recorder("c/MOXIL/PLANORIX.EXE");
    tree.write("a/GO.BAT", harness::kPlanorixBat);  // the generic launcher form
    harness::Result r = run(with(mounts(), {"/C", "GO"}));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.final.rows(1, 6), "\nA:\\>C:\n\nC:\\>cd\\MOXIL\n\nC:\\MOXIL>PLANORIX.EXE");
    std::vector<Record> recs = records();
    ASSERT_EQ(recs.size(), 1u);
    // doscmd was started in the tree's root; the program's host directory follows the CD made
    // inside the batch file.
    EXPECT_EQ(recs[0].cwd, (tree.root() / "c/MOXIL").string());
}

TEST_F(DoscmdTest, NotFoundAndBadDirectories) {
    harness::Result r = run(with(mounts(), {"/C", "NOSUCH /x"}));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.row(1), "Bad command or file name");
    EXPECT_EQ(run(with(mounts(), {"/C", "CD \\NONE"})).final.row(1), "Invalid directory");
    EXPECT_EQ(run(with(mounts(), {"/C", "Q:"})).final.row(1), "Invalid drive");
}

TEST_F(DoscmdTest, PromptReadsCommandsUntilExit) {
    // Three backspaces cut "ehco" to "e", and "cho x" then completes "echo x".
    harness::Result r = run(mounts(), "", {"echo hi<Enter>", "ehco<Bksp><Bksp><Bksp>cho x<Enter>",
                                           "exit<Enter>"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // waits[0] is the screen before the first keys are sent, and the assertion guards that access.
    ASSERT_GE(r.waits.size(), 3u) << r.final.dump();
    EXPECT_EQ(r.waits[0].rows(1, 2), "\nA:\\>");
    EXPECT_EQ(r.final.rows(1, 8), "\nA:\\>echo hi\nhi\n\nA:\\>echo x\nx\n\nA:\\>exit");
}

// Ctrl-C drops the line being typed and gives a fresh prompt; doscmd goes
// on until EXIT, or ends when no key can come any more.
TEST_F(DoscmdTest, BreakAtThePromptDropsTheTypedLine) {
    harness::Result r = run(mounts(), "", {"echo hi", "<C-c>", "echo x<Enter>", "exit<Enter>"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.final.rows(1, 7), "\nA:\\>echo hi^C\n\nA:\\>echo x\nx\n\nA:\\>exit");
    // No keys follow the break, so doscmd shows a fresh prompt, finds its input at an end and
    // leaves with status 0.
    r = run(mounts(), "", {"<C-c>"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.final.rows(1, 4), "\nA:\\>^C\n\nA:\\>");
}

// SET changes the environment that the programs doscmd starts inherit.
TEST_F(DoscmdTest, SetReachesTheProgramsItStarts) {
    install_recorder("c/REC.EXE");
    // The recorder reads SHELL_RECORD_EXIT in capitals, so SET must store the name in capitals
    // though it is typed in small letters. EXIT without a number then ends doscmd with the last
    // program's status, 7.
    harness::Result r = run(mounts(), "", {"C:<Enter>", "SET shell_record_exit=7<Enter>", "REC<Enter>", "exit<Enter>"});
    EXPECT_EQ(r.exit_code, 7) << r.final.dump();
    EXPECT_EQ(records().size(), 1u);
}

// CLS leaves only the next prompt; COPY CON takes the lines typed up to
// Ctrl-Z, each shown as typed.
TEST_F(DoscmdTest, ClsAndCopyCon) {
    harness::Result r = run(mounts(), "", {"echo before<Enter>", "CLS<Enter>", "COPY CON C:\\NEW.TXT<Enter>",
                                           "line one<Enter>", "<C-z><Enter>", "exit<Enter>"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The first command and its output are gone after CLS, and the prompt is again in row 2 below
    // an empty row.
    EXPECT_EQ(r.final.rows(1, 7), "\nA:\\>COPY CON C:\\NEW.TXT\nline one\n^Z\n        1 file(s) copied\n\nA:\\>exit")
        << r.final.dump();
    // Enter is stored as CR LF, and the Ctrl-Z that ends the input is not stored.
    EXPECT_EQ(tree.read("c/NEW.TXT"), "line one\r\n");
}

// ECHO OFF typed at the prompt hides the prompt, as DOS did; a batch file's
// ECHO OFF ends with it.
TEST_F(DoscmdTest, EchoOffAtThePromptAndInABatchFile) {
    // The @ hides the ECHO OFF line itself, so "inside" is all that the batch file shows.
    tree.write("a/QUIET.BAT", "@echo off\r\necho inside\r\n");
    harness::Result r = run(mounts(), "", {"QUIET<Enter>", "echo off<Enter>", "echo x<Enter>", "echo on<Enter>",
                                           "exit<Enter>"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The prompt returns after QUIET, but after the typed "echo off" only the empty row, the typed
    // text and its output appear.
    EXPECT_EQ(r.final.rows(1, 10), "\nA:\\>QUIET\ninside\n\nA:\\>echo off\n\necho x\nx\n\necho on")
        << r.final.dump();
}

}  // namespace
}  // namespace shell_test
