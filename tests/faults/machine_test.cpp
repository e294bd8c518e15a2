// The machine fails closed: a DOSCON_MACHINE that does not decode ends every
// program with status 2 and one line on standard error before it touches a
// file, and what a program hands its children always decodes, also after a
// batch file has gone as deep as the machine allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/dos/machine.h"
#include "harness/doscmd.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

struct BadMachine {
    const char* name;
    std::string value;
    std::string complaint;  // what the line on standard error says is wrong
};

void PrintTo(const BadMachine& b, std::ostream* os) { *os << b.name; }

// Each value names drive C: as a folder of the tree, so that a program that
// fell back to the default machine would find the outside file by its host
// path and copy it.
class FailsClosed : public ::testing::TestWithParam<BadMachine> {};

TEST_P(FailsClosed, EveryProgramEndsWithStatusTwoBeforeItTouchesAFile) {
    const BadMachine& bad = GetParam();
    harness::TempTree tree("machine-");
    const fs::path secret = tree.write("outside/SECRET.TXT", "outside the drives");
    tree.dir("c/MOXIL");
    tree.write("c/MOXIL/DUEWATCH.VNT", "WATCHDUE data file\r\n");
    const std::string copy = "COPY C:" + secret.string() + " C:" + (tree.root() / "STOLEN.TXT").string();

    struct Run {
        std::string program;
        std::vector<std::string> args;
    } runs[] = {
        {"doscmd", {"/C", copy}},
        {"doscmd", {"--mount", "C=" + (tree.root() / "c").string(), "/C", "ECHO drawn"}},
        {"duewatch", {"C:" + secret.string(), "/30"}},
        {"plnsetup", {"C:"}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.program + " " + run.args.back());
        harness::Options o;
        o.args = run.args;
        o.cwd = (tree.root() / "c" / "MOXIL").string();
        o.keys = {"Y", "<Enter>", "<Enter>", "<Esc>"};
        o.env = {{"DOSCON_MACHINE", bad.value}};
        const harness::Result r = harness::run(harness::program_path(run.program), o);
        EXPECT_EQ(r.exit_code, 2) << r.final.dump();
        EXPECT_EQ(r.err, run.program + ": DOSCON_MACHINE: " + bad.complaint + "\n");
        EXPECT_TRUE(r.waits.empty());
        EXPECT_EQ(r.final.rows(1, 25).find_first_not_of('\n'), std::string::npos) << r.final.dump();
        EXPECT_FALSE(fs::exists(tree.root() / "STOLEN.TXT"));
    }
    EXPECT_EQ(harness::read_file(secret), "outside the drives");
    EXPECT_EQ(harness::read_file(tree.root() / "c/MOXIL/DUEWATCH.VNT"), "WATCHDUE data file\r\n");
}

// A drive's descriptor and identity, for the values whose fault lies
// elsewhere: the text is refused before any descriptor is looked at.
const std::string kRoot = ",11,1:2";

INSTANTIATE_TEST_SUITE_P(
    Values, FailsClosed,
    ::testing::Values(
        BadMachine{"relative_root", "cur=C drive=C,tmp/c,%5C,rw,-" + kRoot, "drive C: the root is not an absolute path"},
        BadMachine{"current_directory_with_dotdot", "cur=C drive=C,/tmp,%5C..%5C..,rw,-" + kRoot,
                   "drive C: the current directory holds \".\" or \"..\""},
        BadMachine{"bad_date", "cur=C date=2026-02-30 drive=C,/tmp,%5C,rw,-" + kRoot,
                   "date: not a date YYYY-MM-DD from 1980 to 2107"},
        BadMachine{"cut_off_field", "cur=C drive=C,/tmp,%5C", "drive C: expected 7 values, not 3"},
        BadMachine{"cut_off_escape", "cur=C path=C:%5", "path: a broken %XX escape or a NUL"},
        BadMachine{"unknown_current_drive", "cur=Q drive=C,/tmp,%5C,rw,-" + kRoot, "cur: drive Q: is not mounted"},
        BadMachine{"not_a_field", "cur=C garbage", "a field without \"=\""},
        BadMachine{"overlong_current_directory",
                   "cur=C drive=C,/tmp,%5C" + std::string(1100, 'A') + ",rw,-" + kRoot,
                   "drive C: the current directory is longer than 1024 characters"},
        // Only an absent variable means the default machine.
        BadMachine{"empty", "", "names no drive"},
        BadMachine{"blank", "   ", "names no drive"},
        BadMachine{"current_drive_alone", "cur=C", "names no drive"},
        BadMachine{"unknown_current_drive_alone", "cur=Q", "names no drive"},
        BadMachine{"date_alone", "date=2026-12-22", "names no drive"},
        BadMachine{"path_alone", "path=C:%5CDOS", "names no drive"},
        BadMachine{"unknown_field_alone", "x=y", "names no drive"},
        // A root by its host path alone, as before descriptors were handed
        // down, and a descriptor that this program does not hold.
        BadMachine{"root_without_descriptor", "cur=C drive=C,/,%5C,rw,-", "drive C: expected 7 values, not 5"},
        BadMachine{"descriptor_not_open", "cur=C drive=C,/,%5C,rw,-,987,1:2",
                   "drive C: the root's descriptor 987 is not open"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A batch file goes down into directories of 120 characters as far as it
// can (the eighth is the last the machine can hand on; the ninth CD is
// refused and the current directory stays), then starts a program: a copy
// of the interpreter, which must get the whole machine, C: write-protected
// and its current directory, and not the host's root.
TEST(DeepDirectories, APastTheLimitCdIsRefusedAndTheNextProgramGetsTheMachine) {
    harness::TempTree tree("deep-");
    const std::string name(120, 'N');
    fs::path deep = tree.root() / "c";
    std::string batch = "@ECHO OFF\r\n";
    for (int i = 0; i < 9; ++i) {
        deep /= name;
        batch += "CD " + name + "\r\n";
    }
    fs::create_directories(deep);
    const fs::path eighth = deep.parent_path();
    harness::write_file(eighth / "SECRET.TXT", "eight levels down");
    batch += "\\DOSCMD.EXE /C COPY SECRET.TXT A:\\OUT.TXT\r\n";
    batch += "\\DOSCMD.EXE /C COPY SECRET.TXT \\X.TXT\r\n";
    tree.write("c/DEEP.BAT", batch);
    fs::copy_file(harness::program_path("doscmd"), tree.root() / "c" / "DOSCMD.EXE");
    tree.dir("a");

    harness::Options o;
    o.args = harness::mount_options({{'C', tree.root() / "c"}, {'A', tree.root() / "a"}});
    o.args.insert(o.args.end(), {"--readonly", "C", "--date", "2026-12-22", "/C", "DEEP"});
    const harness::Result r = harness::run(harness::program_path("doscmd"), o);
    EXPECT_EQ(r.err.find("DOSCON_MACHINE"), std::string::npos) << r.err;
    EXPECT_EQ(r.final.rows(1, 5),
              "Invalid directory\n        1 file(s) copied\nAccess denied\n        0 file(s) copied\n")
        << r.final.dump();
    EXPECT_EQ(harness::read_file(tree.root() / "a" / "OUT.TXT"), "eight levels down");
    EXPECT_FALSE(fs::exists(tree.root() / "c" / "X.TXT"));
    EXPECT_FALSE(fs::exists(deep / "SECRET.TXT"));
}

}  // namespace
}  // namespace faults
