// The launcher's options and where the machine starts.
#include <gtest/gtest.h>

#include "harness/temp_tree.h"
#include "shell/launch_options.h"
#include "shell/launcher.h"

namespace shell_test {
namespace {

using harness::TempTree;

using Args = std::vector<std::string>;

// An option's value may follow as the next argument or after an equals sign.
TEST(LaunchOptions, ReadsEveryOption) {
    TempTree tree;
    // The directories have to exist, since a mount of a missing one is refused.
    std::string a = tree.dir("a").string(), c = tree.dir("c").string();
    shell::ParsedLaunch p = shell::parse_launch_options(
        {"--mount", "a=" + a + "/", "--mount=C=" + c, "--readonly", "A", "--free", "C=2048000",
         "--path", "C:\\DOS;C:\\UTIL", "--date", "2024-02-29", "/c", "COPY", "A:\\X", "C:\\"});
    // The options are dereferenced next, so a failed parse must end the test here, with its
    // message.
    ASSERT_TRUE(p.options) << p.error;
    const shell::LaunchOptions& o = *p.options;
    // Letters in either case become indexes from A as 0, the order given is kept, and the slash
    // typed after a is gone.
    EXPECT_EQ(o.mounts, (std::vector<std::pair<int, std::string>>{{0, a}, {2, c}}));
    EXPECT_EQ(o.readonly, std::vector<int>{0});
    EXPECT_EQ(o.free, (std::vector<std::pair<int, int64_t>>{{2, 2048000}}));
    EXPECT_EQ(o.path, "C:\\DOS;C:\\UTIL");
    // 29 February is accepted because 2024 is a leap year; 2023-02-29 is among the bad options
    // below.
    EXPECT_EQ(o.year, 2024);
    EXPECT_EQ(o.month, 2);
    EXPECT_EQ(o.day, 29);
    EXPECT_TRUE(o.has_command);
    // Everything after /c belongs to the command, joined by single spaces.
    EXPECT_EQ(o.command, "COPY A:\\X C:\\");
}

// A program that runs COMSPEC passes the whole line as one argument. It must come through
// unchanged, with its run of spaces, and no mount is required.
TEST(LaunchOptions, CommandLineAloneAsComspecGetsIt) {
    shell::ParsedLaunch p = shell::parse_launch_options({"/C", "COPY A:\\PLANORIX.EXE         C:\\MOXIL"});
    ASSERT_TRUE(p.options);
    EXPECT_TRUE(p.options->mounts.empty());
    EXPECT_EQ(p.options->command, "COPY A:\\PLANORIX.EXE         C:\\MOXIL");
    EXPECT_TRUE(shell::parse_launch_options({"--help"}).options->help);
}

// Mount errors show the letter in capitals, so C and c count as the same drive. Both 2023-02-29
// and 1979-12-31 have the right form and fail on the calendar and the range.
TEST(LaunchOptions, BadOptionsNameTheProblem) {
    TempTree tree;
    std::string dir = tree.dir("d").string();
    std::string file = tree.write("f", "x").string();
    struct Case {
        Args args;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"stray"}, "unexpected argument: stray (a command line follows /C)"},
        {{"--mount"}, "--mount: a value is missing"},
        {{"--mount", dir}, "--mount: expected X=DIR, not '" + dir + "'"},
        {{"--mount", "1=" + dir}, "--mount: drive letter must be one of A to Z, not '1'"},
        {{"--mount", "AB=" + dir}, "--mount: drive letter must be one of A to Z, not 'AB'"},
        {{"--mount", "C=" + dir + "/none"}, "--mount C: no such directory: " + dir + "/none"},
        {{"--mount", "C=" + file}, "--mount C: not a directory: " + file},
        {{"--mount", "C=" + dir, "--mount", "c=" + dir}, "--mount: drive C: is mounted twice"},
        {{"--readonly", "%"}, "--readonly: drive letter must be one of A to Z, not '%'"},
        {{"--free", "C=lots"}, "--free: free bytes must be a whole number, not 'lots'"},
        {{"--free", "C=-5"}, "--free: free bytes must be a whole number, not '-5'"},
        {{"--date", "2023-02-29"}, "--date: expected a date YYYY-MM-DD from 1980 to 2099, not '2023-02-29'"},
        {{"--date", "1979-12-31"}, "--date: expected a date YYYY-MM-DD from 1980 to 2099, not '1979-12-31'"},
        {{"--date", "22.12.2026"}, "--date: expected a date YYYY-MM-DD from 1980 to 2099, not '22.12.2026'"},
    };
    for (const Case& c : cases) {
        shell::ParsedLaunch p = shell::parse_launch_options(c.args);
        // EXPECT and not ASSERT, so one wrong message does not hide the cases after it.
        EXPECT_FALSE(p.options) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(ChooseCurrent, HostDirectoryInsideADriveSelectsItElseTheFirstMount) {
    // A mount matches by whole path components: /srv/disk2 begins with /srv/disk but lies outside
    // it. /srv/disk/inner/x is inside drives 2 and 3, and the longer root takes it.
    struct Case {
        const char* cwd;
        int drive;
        const char* dos_cwd;
    } cases[] = {
        {"/srv/disk", 2, "\\"},
        {"/srv/disk/MOXIL/data", 2, "\\MOXIL\\data"},
        {"/srv/disk/inner/x", 3, "\\x"},  // the deeper mount wins
        {"/srv/diskette", 0, "\\"},
        {"/elsewhere", 0, "\\"},
        {"/srv/disk2", 0, "\\"},
    };
    for (const Case& c : cases) {
        dos::Machine m;
        // The roots are set by hand without mount_drive, so these paths need not exist on the
        // host.
        for (const auto& [drive, root] : {std::pair{0, "/srv/diskette"}, std::pair{2, "/srv/disk"},
                                          std::pair{3, "/srv/disk/inner"}}) {
            m.drives[drive].mounted = true;
            m.drives[drive].root = root;
        }
        // A host directory in no mount ends up on drive 0, at its root.
        shell::choose_current(&m, 0, c.cwd);
        EXPECT_EQ(m.current, c.drive) << c.cwd;
        // What remains after the root becomes the DOS directory, with a leading backslash and the
        // host's upper and lower case kept: /srv/disk/MOXIL/data gives \MOXIL\data.
        EXPECT_EQ(m.drives[c.drive].cwd, c.dos_cwd) << c.cwd;
    }
}

}  // namespace
}  // namespace shell_test
