// Whole installations inside doscmd, from the diskette image to the checker's
// screen, and what they leave on the disks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "install_machine.h"

namespace install_test {
namespace {

const char* const kProgramFiles[] = {"PLANORIX.EXE", "MOXIL.LGO",    "DUEWATCH.EXE",
                                     "PLANORIX.HLP", "READ.ME2",     "DOTMATRX.PDV",
                                     "PAGELASR.PDV", "PLAINTXT.PDV"};
const char* const kEventFiles[] = {"DUEWATCH.VNT", "CALENDAR.VNT"};
const char* const kPrompt = "                       Press a key when ready ...";
const char* const kComplete = "   File installation is complete";

// The product's files in directory `prefix` ("MOXIL/" or "" for the root)
// as a first installation leaves them.
std::map<std::string, std::string> installed(const std::string& prefix) {
    std::map<std::string, std::string> files;
    for (const char* name : kProgramFiles) files[prefix + name] = diskette_file(name);
    for (const char* name : kEventFiles) files[prefix + name] = diskette_file(name);
    files[prefix + "PINFOSET.DAT"] = refreshed(diskette_file("PINFOSET.DAT"));
    files[prefix + "PINFOSET.BAK"] = diskette_file("PINFOSET.DAT");
    return files;
}

// Drive C: after a first installation into C:\MOXIL with the launchers in
// C:\DOS.
std::map<std::string, std::string> first_installation() {
    std::map<std::string, std::string> files = installed("MOXIL/");
    files["AUTOEXEC.BAT"] = "PATH C:\\DOS\r\n";
    files["DOS/PLANORIX.BAT"] = kPlanorixBat;
    files["DOS/DUESOON.BAT"] = kDuesoonBat;
    return files;
}

std::vector<std::string> info_lines() {
    std::vector<std::string> lines;
    std::istringstream in(diskette_file("INFO.TXT"));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A release notes page: lines first..first + 19 on rows 5 to 24, the prompt
// below them.
void expect_notes_page(const harness::Screen& screen, size_t first) {
    const std::vector<std::string> lines = info_lines();
    ASSERT_GE(lines.size(), first + 20);
    EXPECT_EQ(waiting_program(screen), "plnsetup");
    for (int row = 5; row <= 24; ++row)
        EXPECT_EQ(screen.row(row), lines[first + static_cast<size_t>(row - 5)]) << screen.dump();
    EXPECT_EQ(screen.row(25), kPrompt) << screen.dump();
}

TEST(Installation, FreshFromTheDiskette) {
    const std::string settings = diskette_file("PINFOSET.DAT");
    ASSERT_GT(settings.size(), 109u);
    for (size_t offset : {100u, 101u, 103u, 107u}) ASSERT_EQ(settings[offset], 0);
    ASSERT_EQ(info_lines().size(), 40u);

    Machine m;
    const harness::Result r = m.install(default_keys());
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    ASSERT_EQ(r.waits.size(), 6u) << r.final.dump();
    EXPECT_NE(r.waits[0].row(8).find("Verify: Installation on drive C:"), std::string::npos)
        << r.waits[0].dump();
    EXPECT_EQ(r.waits[1].row(11), "   ===> Install on: C:\\MOXIL") << r.waits[1].dump();
    EXPECT_EQ(r.waits[2].row(11), "      Batch Dir => C:\\DOS\\") << r.waits[2].dump();
    EXPECT_EQ(r.waits[3].row(1), "           ***      MOXIL PLANORIX installation utility      ***");
    EXPECT_EQ(r.waits[3].row(3), "             INFO.TXT Information for Release 1.2 of PLANORIX");
    expect_notes_page(r.waits[3], 0);
    expect_notes_page(r.waits[4], 20);
    EXPECT_EQ(waiting_program(r.waits[5]), "duewatch");
    EXPECT_NE(row_starting(r.final, kComplete), 0) << r.final.dump();

    expect_files(m.c(), first_installation());
}

// Ctrl-C in the test run's checker ends the checker and DUESOON; PLNSETUP
// goes on and ends as usual, so the doscmd that started it learns of no
// break: one "^C", and status 0.
TEST(Installation, BreakInTheTestRunEndsOnlyTheTestRun) {
    Machine m;
    const harness::Result r = m.install({"Y", "<Enter>", "<Enter>", " ", " ", "<C-c>"});
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    int breaks = 0;
    for (int row = 1; row <= 25; ++row) breaks += r.final.row(row) == "^C" ? 1 : 0;
    EXPECT_EQ(breaks, 1) << r.final.dump();
    EXPECT_NE(row_starting(r.final, kComplete), 0) << r.final.dump();
    expect_files(m.c(), first_installation());
}

// Alt chords and Ctrl and Alt cursor keys at the prompt and in both fields
// are keys of their own, which change nothing there.
TEST(Installation, AltChordsAndModifiedKeysChangeNothing) {
    const std::string noise =
        "<A-x><A-1><A-Esc><A-Enter><A-Bksp><C-Left><C-Right><C-Home><C-End><A-Left><A-Home><S-Tab>"
        "<C-j><Nul>";
    Machine m;
    const harness::Result r =
        m.install({"<A-y><A-n>" + noise + "Y", noise + "<Enter>", noise + "<Enter>", " ", " ", "<Esc>"});
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    ASSERT_EQ(r.waits.size(), 6u) << r.final.dump();
    EXPECT_EQ(r.waits[2].row(11), "      Batch Dir => C:\\DOS\\") << r.waits[2].dump();
    EXPECT_NE(row_starting(r.final, kComplete), 0) << r.final.dump();
    expect_files(m.c(), first_installation());
}

TEST(Installation, SecondIntoTheSameDirectory) {
    Machine m;
    ASSERT_EQ(m.install(default_keys()).exit_code, 0);
    // Since then: the user's settings, a launcher of the user's own, and a
    // help file that the installation puts back.
    std::string settings(120, '\0');
    for (size_t i = 0; i < settings.size(); ++i) settings[i] = static_cast<char>('a' + i % 26);
    write_file(m.c() / "MOXIL/PINFOSET.DAT", settings);
    write_file(m.c() / "DOS/PLANORIX.BAT", "@echo the user's own\r\n");
    write_file(m.c() / "MOXIL/PLANORIX.HLP", "changed");

    // Two keys at the first pause: the second is thrown away before the next.
    const harness::Result r = m.install({"Y", "<Enter>", "<Enter>", "ab", " ", "<Esc>"});
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    ASSERT_EQ(r.waits.size(), 6u) << r.final.dump();
    expect_notes_page(r.waits[4], 20);
    EXPECT_EQ(waiting_program(r.waits[5]), "duewatch");
    EXPECT_NE(row_starting(r.final, kComplete), 0) << r.final.dump();

    std::map<std::string, std::string> expected;
    for (const auto& [name, bytes] : installed("MOXIL/")) expected[name] = bytes;
    expected["MOXIL/PINFOSET.DAT"] = refreshed(settings);
    expected["AUTOEXEC.BAT"] = "PATH C:\\DOS\r\n";
    expected["DOS/PLANORIX.BAT"] = "@echo the user's own\r\n";
    expected["DOS/DUESOON.BAT"] = kDuesoonBat;
    expect_files(m.c(), expected);

    // What the two stages said, which the installation clears a second later.
    const harness::Result files =
        m.run(harness::program_path("stage_probe"), {"files", "C"}, {"<Enter>"});
    ASSERT_EQ(files.exit_code, 0) << files.final.dump() << files.err;
    EXPECT_EQ(files.final.rows(5, 22),
              "\n\n   Beginning installation to existing C:\\MOXIL\n\n"
              "   Copying files to destination\n"
              "   COPY A:\\PLANORIX.EXE         C:\\MOXIL\n"
              "   COPY A:\\MOXIL.LGO            C:\\MOXIL\n"
              "   COPY A:\\DUEWATCH.EXE         C:\\MOXIL\n"
              "   COPY A:\\PLANORIX.HLP         C:\\MOXIL\n"
              "   COPY A:\\READ.ME2             C:\\MOXIL\n"
              "   COPY A:\\DOTMATRX.PDV         C:\\MOXIL\n"
              "   COPY A:\\PAGELASR.PDV         C:\\MOXIL\n"
              "   COPY A:\\PLAINTXT.PDV         C:\\MOXIL\n"
              "   PINFOSET.DAT exists; file not copied\n\n"
              "   DUEWATCH.VNT exists; file not copied\n\n"
              "   CALENDAR.VNT exists; file not copied")
        << files.final.dump();
    const harness::Result launchers = m.run(harness::program_path("stage_probe"),
                                            {"launchers", "C", "\\MOXIL", "C:\\DOS\\"}, {"<Enter>"});
    ASSERT_EQ(launchers.exit_code, 0) << launchers.final.dump() << launchers.err;
    EXPECT_EQ(launchers.final.rows(13, 15),
              "   PLANORIX.BAT exists; file not copied\n\n"
              "   DUESOON.BAT exists; file not copied")
        << launchers.final.dump();
    EXPECT_EQ(read_file(m.c() / "DOS/PLANORIX.BAT"), "@echo the user's own\r\n");
}

// Cleared fields: the product goes into the root of C:, the launchers into
// the root of the current drive, the diskette's.
TEST(Installation, IntoTheRootWithTheBatchDirectoryCleared) {
    Machine m;
    const harness::Result r = m.install({"Y", "<Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Enter>",
                                         "<Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Enter>", " ",
                                         " "});
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    // DUESOON is not on the PATH: the interpreter says so, and the
    // installation is still complete.
    ASSERT_EQ(r.waits.size(), 5u) << r.final.dump();
    EXPECT_NE(row_starting(r.final, "Bad command or file name"), 0) << r.final.dump();
    EXPECT_NE(row_starting(r.final, kComplete), 0) << r.final.dump();

    std::map<std::string, std::string> expected = installed("");
    expected["AUTOEXEC.BAT"] = "PATH C:\\DOS\r\n";
    expect_files(m.c(), expected);
    EXPECT_TRUE(fs::is_empty(m.c() / "DOS"));
    EXPECT_EQ(read_file(m.a() / "PLANORIX.BAT"), "C:\r\ncd\\\r\nPLANORIX.EXE");
    EXPECT_EQ(read_file(m.a() / "DUESOON.BAT"),
              "echo off\r\n"
              "if .%1 == . goto noparm\r\n"
              "c:\\duewatch.exe c:\\duewatch.vnt c:\\calendar.vnt /%1\r\n"
              "goto exit\r\n"
              ":noparm\r\n"
              "c:\\duewatch.exe c:\\duewatch.vnt c:\\calendar.vnt /90\r\n"
              ":exit\r\n"
              "echo on\r\n");
}

// On D:, with Esc in the batch directory field after taking its last
// backslash away: the field's text is taken and the backslash comes back.
// DUESOON.BAT names d:, and the test run finds the checker there.
TEST(Installation, OnDriveDWithEscInTheBatchDirectoryField) {
    Machine m;
    m.d();
    const harness::Result r =
        m.install({"Y", "<Enter>", "<Bksp><Esc>", " ", " ", "<Esc>"}, {}, "PLNSETUP d:");
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    ASSERT_EQ(r.waits.size(), 6u) << r.final.dump();
    EXPECT_EQ(r.waits[1].row(11), "   ===> Install on: D:\\MOXIL") << r.waits[1].dump();
    EXPECT_EQ(waiting_program(r.waits[5]), "duewatch");
    EXPECT_NE(row_starting(r.final, kComplete), 0) << r.final.dump();

    expect_files(m.d(), installed("MOXIL/"));
    EXPECT_EQ(read_file(m.c() / "DOS/PLANORIX.BAT"), "D:\r\ncd\\MOXIL\r\nPLANORIX.EXE");
    std::string duesoon = kDuesoonBat;
    for (size_t at = duesoon.find("c:\\"); at != std::string::npos; at = duesoon.find("c:\\", at))
        duesoon[at] = 'd';
    EXPECT_EQ(read_file(m.c() / "DOS/DUESOON.BAT"), duesoon);
}

// No C:\AUTOEXEC.BAT and no INFO.TXT: no launcher, no release notes, the
// test run finds no DUESOON, and the installation is complete.
TEST(Installation, WithoutAutoexecAndReleaseNotes) {
    Machine m;
    fs::remove(m.c() / "AUTOEXEC.BAT");
    fs::remove(m.a() / "INFO.TXT");
    const harness::Result r = m.install({"Y", "<Enter>"});
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    EXPECT_EQ(r.waits.size(), 2u) << r.final.dump();
    EXPECT_EQ(r.final.row(2), "DUESOON will now run to test the installation ...") << r.final.dump();
    EXPECT_NE(row_starting(r.final, "Bad command or file name"), 0) << r.final.dump();
    EXPECT_NE(row_starting(r.final, kComplete), 0) << r.final.dump();
    std::map<std::string, std::string> expected = installed("MOXIL/");
    expect_files(m.c(), expected);
}

// A read-only settings file: renamed to the backup, as DOS renames one, and
// a new settings file, whole and with the flags set, takes its name.
TEST(Installation, OverAReadOnlySettingsFile) {
    Machine m;
    fs::create_directory(m.c() / "MOXIL");
    std::string settings(130, 'S');
    settings[102] = '\x7f';
    write_file(m.c() / "MOXIL/PINFOSET.DAT", settings);
    fs::permissions(m.c() / "MOXIL/PINFOSET.DAT", fs::perms::owner_read | fs::perms::group_read);
    const harness::Result r = m.install(default_keys());
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    EXPECT_NE(row_starting(r.final, kComplete), 0) << r.final.dump();

    std::map<std::string, std::string> expected = first_installation();
    expected["MOXIL/PINFOSET.DAT"] = refreshed(settings);
    expected["MOXIL/PINFOSET.BAK"] = settings;
    expect_files(m.c(), expected);
    // The backup is the old file, read-only still; the new one is not. Both
    // have the names the installer wrote ("pinfoset.bak").
    const auto writable = [&](const char* name) {
        return (fs::status(m.c() / "MOXIL" / name).permissions() & fs::perms::owner_write) != fs::perms::none;
    };
    ASSERT_TRUE(fs::exists(m.c() / "MOXIL/pinfoset.bak"));
    ASSERT_TRUE(fs::exists(m.c() / "MOXIL/pinfoset.dat"));
    EXPECT_FALSE(writable("pinfoset.bak"));
    EXPECT_TRUE(writable("pinfoset.dat"));
}

}  // namespace
}  // namespace install_test
