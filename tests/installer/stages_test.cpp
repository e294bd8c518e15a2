// The launcher and settings stages run alone through stage_probe, so their
// messages can be read off the screen, with the files they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "harness/case_name.h"
#include "install_machine.h"

namespace install_test {
namespace {

// args reach stage_probe as they stand, so a --limit pair has to come first. Each string in keys
// is one step, given when the program waits for a key.
harness::Result probe(const Machine& m, const std::vector<std::string>& args,
                      const std::vector<std::string>& keys) {
    return m.run(harness::program_path("stage_probe"), args, keys);
}

// A file that a case expects on drive A: or C:, or expects absent.
struct ExpectedFile {
    char drive;
    // Relative to the drive's directory on the host. A leading slash would make fs::path drop that
    // directory and look at the host's own root.
    std::string path;
    std::optional<std::string> bytes;
};

struct LauncherCase {
    const char* what;
    std::vector<std::string> args;  // stage_probe's
    std::vector<std::string> keys;
    // No newline at the end: the test counts the newlines to find the last row to compare.
    std::string rows;  // screen rows 13 on, from the first launcher line
    std::vector<ExpectedFile> files;
};

void PrintTo(const LauncherCase& c, std::ostream* os) { *os << c.what; }

class Launchers : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(Launchers, AreWrittenWholeOrNotAtAll) {
    const LauncherCase& c = GetParam();
    Machine m;
    // Needed by the case that types C:\BIN. The stage does not make a missing directory, as the
    // NODIR case shows, so both launchers would fail.
    fs::create_directory(m.c() / "BIN");
    const harness::Result r = probe(m, c.args, c.keys);
    ASSERT_EQ(r.exit_code, 0) << c.what << "\n" << r.final.dump() << r.err;
    // Two messages with an empty row between them hold 2 newlines, so rows 13 to 15 are compared;
    // the NODIR text holds 4, which gives rows 13 to 17.
    const int lines = static_cast<int>(std::count(c.rows.begin(), c.rows.end(), '\n'));
    EXPECT_EQ(r.final.rows(13, 13 + lines), c.rows) << c.what << "\n" << r.final.dump();
    for (const ExpectedFile& f : c.files) {
        const fs::path host = (f.drive == 'A' ? m.a() : m.c()) / f.path;
        if (f.bytes) {
            EXPECT_EQ(read_file(host), *f.bytes) << c.what << ": " << f.path;
        } else {
            EXPECT_FALSE(fs::exists(host)) << c.what << ": " << f.path;
        }
    }
    // Nothing half-written, nothing hidden left behind.
    for (const auto& [name, bytes] : files_below(m.c()))
        EXPECT_TRUE(name == "AUTOEXEC.BAT" || name.ends_with("PLANORIX.BAT") ||
                    name.ends_with("DUESOON.BAT"))
            << c.what << ": " << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Launchers, ::testing::Values(
    LauncherCase{"the proposed directory accepted",
                 {"launchers", "C", "\\MOXIL", "C:\\DOS\\"}, {"<Enter>"},
                 "   Creating C:\\DOS\\PLANORIX.BAT  - done\n\n"
                 "   Creating C:\\DOS\\DUESOON.BAT  - done",
                 {{'C', "DOS/PLANORIX.BAT", kPlanorixBat}, {'C', "DOS/DUESOON.BAT", kDuesoonBat}}},
    LauncherCase{"typed without the closing backslash",
                 {"launchers", "C", "\\MOXIL", "C:\\DOS\\"}, {"<Bksp><Bksp><Bksp><Bksp>BIN<Enter>"},
                 "   Creating C:\\BIN\\PLANORIX.BAT  - done\n\n"
                 "   Creating C:\\BIN\\DUESOON.BAT  - done",
                 {{'C', "BIN/PLANORIX.BAT", kPlanorixBat}, {'C', "BIN/DUESOON.BAT", kDuesoonBat}}},
    LauncherCase{"a cleared field: the root of the current drive",
                 {"launchers", "C", "\\MOXIL", "C:\\DOS\\"},
                 {"<Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Enter>"},
                 "   Creating \\PLANORIX.BAT  - done\n\n"
                 "   Creating \\DUESOON.BAT  - done",
                 {{'A', "PLANORIX.BAT", kPlanorixBat}, {'A', "DUESOON.BAT", kDuesoonBat}}},
    LauncherCase{"a directory that is not there",
                 {"launchers", "C", "\\MOXIL", "C:\\NODIR\\"}, {"<Enter>"},
                 "   Error creating C:\\NODIR\\PLANORIX.BAT - file not created\n"
                 "   Possible error in PATH name\n\n"
                 "   Error creating C:\\NODIR\\DUESOON.BAT - file not created\n"
                 "   Possible error in PATH name",
                 {{'C', "NODIR", std::nullopt}}},
    LauncherCase{"a launcher that cannot be written whole is removed",
                 {"--limit", "100", "launchers", "C", "\\MOXIL", "C:\\DOS\\"}, {"<Enter>"},
                 "   Creating C:\\DOS\\PLANORIX.BAT  - done\n\n"
                 "   Creating C:\\DOS\\DUESOON.BAT\n"
                 "   Error creating C:\\DOS\\DUESOON.BAT - file not created\n"
                 "   Possible error in PATH name",
                 {{'C', "DOS/PLANORIX.BAT", kPlanorixBat}, {'C', "DOS/DUESOON.BAT", std::nullopt}}}),
    [](const auto& param_info) { return harness::test_name(param_info.param.what); });

// A batch directory of "-" sets no_autoexec in the probe. No keys are given and no wait may be
// recorded, so the stage must end without asking for a directory.
TEST(NoLaunchers, WithoutAutoexec) {
    Machine m;
    const harness::Result r = probe(m, {"launchers", "C", "\\MOXIL", "-"}, {});
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    EXPECT_TRUE(r.waits.empty());
    EXPECT_EQ(r.final.rows(5, 10),
              " Batch files help you start PLANORIX utilities from any subdirectory\n"
              " or disk drive.  To be use these files, you must have a PATH defined.\n"
              "\n"
              " Batch files will NOT be installed because the file C:\\AUTOEXEC.BAT\n"
              " was not located.\n")
        << r.final.dump();
    EXPECT_TRUE(fs::is_empty(m.c() / "DOS"));
}

// One refresh, given as the two files before and after it. Where message is true, the after fields
// equal the before fields: a refresh that fails must leave both files as they were.
struct SettingsCase {
    const char* what;
    std::optional<std::string> settings, backup;  // before; nullopt: absent
    // Needs settings to be set, since the test changes the permissions of a file that must exist.
    bool read_only;
    long limit;  // -1: none
    std::optional<std::string> settings_after, backup_after;
    bool message;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.what; }

const std::string kOld = std::string(100, 'o') + std::string(32, 'p');   // 132 bytes
const std::string kEarlier = "the backup of an earlier installation";
// Refreshed once already, and its case expects these same bytes again: a second refresh must
// change nothing.
const std::string kFlagged = refreshed(std::string(109, 'f'));

class Settings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(Settings, KeepAWholeSettingsFile) {
    const SettingsCase& c = GetParam();
    Machine m;
    const fs::path dir = m.c() / "MOXIL";
    fs::create_directory(dir);
    if (c.settings) write_file(dir / "PINFOSET.DAT", *c.settings);
    if (c.backup) write_file(dir / "PINFOSET.BAK", *c.backup);
    if (c.read_only) fs::permissions(dir / "PINFOSET.DAT", fs::perms::owner_read);

    std::vector<std::string> args = {"settings", "C", "\\MOXIL"};
    std::vector<std::string> keys;
    if (c.limit >= 0) {
        // The probe looks for --limit in its first argument only, and with a limit it waits for a
        // key before the stage, hence the space below.
        args.insert(args.begin(), {"--limit", std::to_string(c.limit)});
        keys = {" "};
    }
    const harness::Result r = probe(m, args, keys);
    ASSERT_EQ(r.exit_code, 0) << c.what << "\n" << r.final.dump() << r.err;
    // The working window starts at row 5. Success must leave rows 5 and 6 empty, which reads as a
    // single newline.
    EXPECT_EQ(r.final.rows(5, 6),
              c.message ? "   Error updating C:\\MOXIL\\pinfoset.dat - settings file not changed\n"
                        : "\n")
        << c.what << "\n" << r.final.dump();

    std::map<std::string, std::string> expected;
    if (c.settings_after) expected["PINFOSET.DAT"] = *c.settings_after;
    if (c.backup_after) expected["PINFOSET.BAK"] = *c.backup_after;
    expect_files(dir, expected);
}

// An earlier backup decides the outcome for a read-only file. Without one, the old file is renamed
// to PINFOSET.BAK and a new one is written under the free name. With one, the backup is kept, the
// read-only file holds on to its name and the refresh fails. A limit of 50 is below the 132 bytes
// of kOld, so the new file cannot be finished and the old content must be back under its name.
INSTANTIATE_TEST_SUITE_P(Cases, Settings, ::testing::Values(
    SettingsCase{"first refresh: the old file becomes the backup", kOld, std::nullopt, false, -1,
                 refreshed(kOld), kOld, false},
    SettingsCase{"an earlier backup stays", kOld, kEarlier, false, -1, refreshed(kOld), kEarlier,
                 false},
    SettingsCase{"a short file gets zeros", std::string(50, 's'), std::nullopt, false, -1,
                 refreshed(std::string(50, 's')), std::string(50, 's'), false},
    SettingsCase{"flags already set: the same bytes", kFlagged, kEarlier, false, -1, kFlagged,
                 kEarlier, false},
    SettingsCase{"no settings file: nothing done", std::nullopt, std::nullopt, false, -1,
                 std::nullopt, std::nullopt, false},
    // DOS renames a read-only file; the new one takes the free name.
    SettingsCase{"a read-only file becomes the backup", kOld, std::nullopt, true, -1,
                 refreshed(kOld), kOld, false},
    SettingsCase{"a read-only file beside an earlier backup stays", kOld, kEarlier, true, -1, kOld,
                 kEarlier, true},
    SettingsCase{"a read-only file whose new one fails gets its name back", kOld, std::nullopt,
                 true, 50, kOld, std::nullopt, true},
    SettingsCase{"a write that fails: the backup gets its name back", kOld, std::nullopt, false,
                 50, kOld, std::nullopt, true},
    SettingsCase{"a write that fails with an earlier backup", kOld, kEarlier, false, 50, kOld,
                 kEarlier, true}),
    [](const auto& param_info) { return harness::test_name(param_info.param.what); });

// A line longer than a read is shown in pieces on one row, each piece
// written over the one before, and each counts as one of a page's twenty.
// The prompt is blanked before the next line goes over it.
TEST(ReleaseNotes, ShowLongLinesInPiecesOnOneRow) {
    Machine m;
    // 100 characters, shown as a piece of 79 and one of 21. The second covers the first 21 columns
    // of row 5, so 21 b's and the last 58 a's remain.
    std::string notes = std::string(79, 'a') + std::string(21, 'b') + "\r\n";
    for (int i = 1; i <= 20; ++i) notes += "line " + std::to_string(i) + "\r\n";
    write_file(m.a() / "INFO.TXT", notes);
    const harness::Result r = probe(m, {"finish", "C"}, {" ", " "});
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    ASSERT_EQ(r.waits.size(), 2u) << r.final.dump();
    const std::string prompt = "                       Press a key when ready ...";
    const harness::Screen& first = r.waits[0];
    EXPECT_EQ(first.row(3), "             INFO.TXT Information for Release 1.2 of PLANORIX");
    EXPECT_EQ(first.row(5), std::string(21, 'b') + std::string(58, 'a')) << first.dump();
    EXPECT_EQ(first.row(23), "line 18") << first.dump();
    EXPECT_EQ(first.row(24), prompt) << first.dump();
    const harness::Screen& second = r.waits[1];
    EXPECT_EQ(second.rows(22, 25), "line 18\nline 19\nline 20\n" + prompt) << second.dump();
    // A result of 0 stands for no such row, as rows count from 1.
    EXPECT_NE(row_starting(r.final, "DUESOON will now run to test the installation ..."), 0)
        << r.final.dump();
    EXPECT_NE(row_starting(r.final, "   File installation is complete"), 0) << r.final.dump();
}

}  // namespace
}  // namespace install_test
