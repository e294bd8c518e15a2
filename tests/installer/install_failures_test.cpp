// Installations that end early: each says why, ends with exit code 1 and
// leaves no file that it did not write whole.
#include <gtest/gtest.h>

#include <string>

#include "install_machine.h"

namespace install_test {
namespace {

const std::string kClearField = "<Bksp><Bksp><Bksp><Bksp><Bksp><Bksp>";
const std::string kBootBatch = "PATH C:\\DOS\r\n";

// The hard disk as it was before the installation: nothing was written.
void expect_untouched(const Machine& m) {
    expect_files(m.c(), {{"AUTOEXEC.BAT", kBootBatch}});
    EXPECT_FALSE(fs::exists(m.c() / "MOXIL"));
}

TEST(InstallationEnds, WithEscInTheInstallDirectoryField) {
    Machine m;
    const harness::Result r = m.install({"Y", "<Esc>"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.rows(11, 13), "   ===> Install on: C:\\MOXIL\n\nAborting ...") << r.final.dump();
    expect_untouched(m);
}

TEST(InstallationEnds, WhenTheParentDirectoryIsMissing) {
    Machine m;
    const harness::Result r = m.install({"Y", kClearField + "\\NOPE\\MOXIL<Enter>"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.rows(5, 10),
              "\n\n   Creating directory C:\\NOPE\\MOXIL\n\n"
              "Error creating or locating directory.  Review name, consult\n"
              "your DOS manual, and try again.")
        << r.final.dump();
    expect_untouched(m);
}

TEST(InstallationEnds, WhenAFileStandsInPlaceOfTheDirectory) {
    Machine m;
    write_file(m.c() / "MOXIL", "a file");
    const harness::Result r = m.install({"Y", "<Enter>"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.rows(5, 11),
              "\n\n   Beginning installation to existing C:\\MOXIL\n\n\n"
              "Error creating or locating directory.  Review name, consult\n"
              "your DOS manual, and try again.")
        << r.final.dump();
    expect_files(m.c(), {{"AUTOEXEC.BAT", kBootBatch}, {"MOXIL", "a file"}});
}

// The files before the missing one are copied, their COPY reports taken off
// the screen; the interpreter's complaint about the missing one stays.
TEST(InstallationEnds, WhenAFileIsMissingOnTheDiskette) {
    Machine m;
    fs::remove(m.a() / "READ.ME2");
    const harness::Result r = m.install({"Y", "<Enter>"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.rows(5, 17),
              "\n\n   Creating directory C:\\MOXIL\n"
              "   Copying files to destination\n"
              "   COPY A:\\PLANORIX.EXE         C:\\MOXIL\n"
              "   COPY A:\\MOXIL.LGO            C:\\MOXIL\n"
              "   COPY A:\\DUEWATCH.EXE         C:\\MOXIL\n"
              "   COPY A:\\PLANORIX.HLP         C:\\MOXIL\n"
              "   COPY A:\\READ.ME2             C:\\MOXIL\n"
              "File not found - A:\\READ.ME2\n"
              "        0 file(s) copied\n"
              "\n"
              "Error copying READ.ME2.  Installation not complete.")
        << r.final.dump();
    std::map<std::string, std::string> expected = {{"AUTOEXEC.BAT", kBootBatch}};
    for (const char* name : {"PLANORIX.EXE", "MOXIL.LGO", "DUEWATCH.EXE", "PLANORIX.HLP"})
        expected[std::string("MOXIL/") + name] = diskette_file(name);
    expect_files(m.c(), expected);
}

// A write-protected hard disk whose install directory is there already: the
// first COPY fails, and nothing is written.
TEST(InstallationEnds, WhenTheDestinationIsReadOnly) {
    Machine m;
    fs::create_directory(m.c() / "MOXIL");
    const harness::Result r = m.install({"Y", "<Enter>"}, {"--readonly", "C"});
    EXPECT_EQ(r.exit_code, 1);
    const int echo = row_starting(r.final, "   COPY A:\\PLANORIX.EXE         C:\\MOXIL");
    ASSERT_NE(echo, 0) << r.final.dump();
    EXPECT_NE(r.final.row(echo + 1), "") << "the interpreter's complaint\n" << r.final.dump();
    EXPECT_NE(row_starting(r.final, "Error copying PLANORIX.EXE.  Installation not complete."), 0)
        << r.final.dump();
    EXPECT_EQ(row_starting(r.final, "   COPY A:\\MOXIL.LGO"), 0) << r.final.dump();
    expect_files(m.c(), {{"AUTOEXEC.BAT", kBootBatch}});
}

// Without COMSPEC no COPY can run at all: the echo line stays and the
// installation ends at the first file.
TEST(InstallationEnds, WithoutACommandInterpreter) {
    Machine m;
    const harness::Result r =
        m.run(harness::program_path("plnsetup"), {"C:"}, {"Y", "<Enter>"}, {{"COMSPEC", ""}});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.final.rows(8, 11),
              "   Copying files to destination\n"
              "   COPY A:\\PLANORIX.EXE         C:\\MOXIL\n"
              "\n"
              "Error copying PLANORIX.EXE.  Installation not complete.")
        << r.final.dump();
    expect_files(m.c(), {{"AUTOEXEC.BAT", kBootBatch}});
    EXPECT_TRUE(fs::is_directory(m.c() / "MOXIL"));
}

}  // namespace
}  // namespace install_test
