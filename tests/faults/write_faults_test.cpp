// Every write path of the system under a write that fails after a
// successful open (files limited in size through fsize_limit, SIGXFSZ
// ignored) and on a read-only drive: the failure is reported, the exit code
// says so, and no half-written file stays behind; C:\AUTOEXEC.BAT and
// PINFOSET.DAT are whole afterwards. The launchers and the settings file
// under a failing write, stage by stage, are in tests/installer.
//
// The runs go through the pseudo-terminal: the headless runner's snapshot
// file would itself meet the limit.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "disks.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/pty.h"

namespace faults {
namespace {

// Above the shared screen's 11744 bytes and every small file the
// installation writes, below the programs on the diskette.
constexpr long kLimit = 65536;

harness::PtyOptions limited(std::vector<std::string> args, const std::string& program,
                            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    harness::PtyOptions o;
    o.args = {std::to_string(kLimit), program};
    o.args.insert(o.args.end(), args.begin(), args.end());
    o.env = env;
    return o;
}

std::string fsize_limit() { return harness::program_path("fsize_limit"); }

struct CopyCase {
    const char* name;
    std::vector<std::string> options;  // further doscmd options
    bool limit;
    bool old_target;                   // C:\DOS\PLANORIX.EXE there before
    std::string complaint;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyFault : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyFault, ReportsAndLeavesTheTargetAsItWas) {
    const CopyCase& c = GetParam();
    Disks disks;
    const fs::path target = disks.c() / "DOS" / "PLANORIX.EXE";
    if (c.old_target) harness::write_file(target, "the old program");
    std::vector<std::string> rest = c.options;
    rest.insert(rest.end(), {"/C", "COPY A:\\PLANORIX.EXE C:\\DOS"});
    const std::vector<std::string> args = disks.doscmd_args(rest);

    harness::PtyOptions o;
    if (c.limit) {
        o = limited(args, harness::program_path("doscmd"));
    } else {
        o.args = args;
    }
    harness::Pty pty(c.limit ? fsize_limit() : harness::program_path("doscmd"), o);
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 1) << pty.screen_text();
    EXPECT_EQ(pty.row_text(1), c.complaint) << pty.screen_text();
    EXPECT_EQ(pty.row_text(2), "        0 file(s) copied") << pty.screen_text();

    std::map<std::string, std::string> expected;
    if (c.old_target) expected["PLANORIX.EXE"] = "the old program";
    EXPECT_EQ(files_below(disks.c() / "DOS"), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyFault, ::testing::Values(
    CopyCase{"failing_write", {}, true, false, "Insufficient disk space"},
    CopyCase{"failing_write_over_a_file", {}, true, true, "Insufficient disk space"},
    CopyCase{"read_only_drive", {"--readonly", "C"}, false, false, "Access denied"},
    CopyCase{"read_only_drive_over_a_file", {"--readonly", "C"}, false, true, "Access denied"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The installer's first COPY meets the limit: it says which file, ends with
// exit code 1 and leaves the install directory without a partial file.
TEST(InstallationFault, AFailingCopyEndsItWithNothingHalfWritten) {
    Disks disks;
    const std::string autoexec = harness::read_file(disks.c() / "AUTOEXEC.BAT");
    harness::Pty pty(fsize_limit(), limited({"C:"}, harness::program_path("plnsetup"), disks.env()));
    ASSERT_TRUE(pty.wait_for_text("Is this OK [Y/N]?")) << pty.screen_text();
    ASSERT_TRUE(pty.type("Y"));
    ASSERT_TRUE(pty.wait_for_text("===> Install on:")) << pty.screen_text();
    ASSERT_TRUE(pty.type("\r"));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 1);
    EXPECT_NE(pty.screen_text().find("Insufficient disk space"), std::string::npos) << pty.screen_text();
    EXPECT_NE(pty.screen_text().find("Error copying PLANORIX.EXE.  Installation not complete."),
              std::string::npos)
        << pty.screen_text();
    EXPECT_TRUE(files_below(disks.c() / "MOXIL").empty());
    EXPECT_EQ(harness::read_file(disks.c() / "AUTOEXEC.BAT"), autoexec);
    EXPECT_EQ(harness::read_file(disks.a() / "PINFOSET.DAT"), diskette_file("PINFOSET.DAT"));
}

// The PATH line cannot be appended whole: the file keeps the bytes it had,
// its end mark included, and the installer says so and goes on.
TEST(InstallationFault, AFailingAppendLeavesAutoexecAsItWas) {
    for (const std::string end : {"", "\x1a"}) {
        SCOPED_TRACE(end.empty() ? "plain end" : "end mark");
        Disks disks;
        std::string autoexec;
        while (autoexec.size() + 40 < static_cast<size_t>(kLimit) - 5)
            autoexec += "REM a line that names no search list\r\n";
        autoexec.resize(static_cast<size_t>(kLimit) - 7, 'x');
        autoexec += "\r\n" + end;
        harness::write_file(disks.c() / "AUTOEXEC.BAT", autoexec);

        harness::Pty pty(fsize_limit(), limited({"C:"}, harness::program_path("plnsetup"), disks.env()));
        ASSERT_TRUE(pty.wait_for_text("Is this OK [Y/N]?")) << pty.screen_text();
        EXPECT_NE(pty.screen_text().find("Unable to update c:\\autoexec.bat - PATH not added"),
                  std::string::npos)
            << pty.screen_text();
        ASSERT_TRUE(pty.type("N"));
        ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
        EXPECT_EQ(pty.exit_code(), 1);
        const std::string after = harness::read_file(disks.c() / "AUTOEXEC.BAT");
        EXPECT_TRUE(after == autoexec) << after.size() << " bytes, ending "
                                       << ::testing::PrintToString(after.substr(after.size() - 20));
        EXPECT_EQ(files_below(disks.c()).size(), 1u);
    }
}

// The batch directory lies on a write-protected drive: neither launcher is
// written, each says so, and the installation goes on to its end.
TEST(InstallationFault, LaunchersOnAReadOnlyDriveAreReportedAndNotWritten) {
    Disks disks;
    fs::create_directories(disks.d() / "BIN");
    harness::write_file(disks.c() / "AUTOEXEC.BAT", "PATH D:\\BIN;C:\\DOS\r\n");
    harness::PtyOptions o;
    o.args = {"C:"};
    o.env = disks.env("AD");
    harness::Pty pty(harness::program_path("plnsetup"), o);
    ASSERT_TRUE(pty.wait_for_text("Is this OK [Y/N]?")) << pty.screen_text();
    ASSERT_TRUE(pty.type("Y"));
    ASSERT_TRUE(pty.wait_for_text("===> Install on:")) << pty.screen_text();
    ASSERT_TRUE(pty.type("\r"));
    ASSERT_TRUE(pty.wait_for_text("Batch Dir => D:\\BIN\\")) << pty.screen_text();
    ASSERT_TRUE(pty.type("\r"));
    // The messages stand until the release notes clear the screen.
    ASSERT_TRUE(pty.wait_for_text("Error creating D:\\BIN\\DUESOON.BAT - file not created"))
        << pty.screen_text();
    EXPECT_NE(pty.screen_text().find("Error creating D:\\BIN\\PLANORIX.BAT - file not created"),
              std::string::npos)
        << pty.screen_text();
    ASSERT_TRUE(pty.wait_for_text("Press a key when ready")) << pty.screen_text();
    // A key for each page of the release notes, at its prompt; no launcher,
    // so the test run shows no checker.
    ASSERT_TRUE(pty.type(" "));
    ASSERT_TRUE(pty.type(" "));
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), 0) << pty.screen_text();
    EXPECT_NE(pty.screen_text().find("File installation is complete"), std::string::npos)
        << pty.screen_text();
    EXPECT_TRUE(files_below(disks.d()).empty());
    std::map<std::string, std::string> installed;
    for (const auto& [name, bytes] : files_below(disks.c() / "MOXIL")) {
        std::string upper = name;
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        installed[upper] = bytes;
    }
    ASSERT_EQ(installed.count("PINFOSET.DAT"), 1u);
    EXPECT_EQ(installed.at("PINFOSET.DAT").size(), 109u);
    EXPECT_EQ(installed["PINFOSET.BAK"], diskette_file("PINFOSET.DAT"));
}

}  // namespace
}  // namespace faults
