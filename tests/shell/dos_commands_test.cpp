// Commands that work on the machine's drives: batch files read as DOS text,
// IF EXIST, CD, drive changes and PATH.
#include <gtest/gtest.h>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "harness/temp_tree.h"
#include "scripted_host.h"
#include "shell/batch_reader.h"
#include "shell/interpreter.h"

namespace shell_test {
namespace {

using harness::TempTree;

class DosCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.dir("a");
        tree.dir("c/MOXIL/DATA");
        dos::Machine m;
        for (auto [drive, dir] : {std::pair{0, "a"}, std::pair{2, "c"}})
            ASSERT_TRUE(dos::mount_drive(&m.drives[drive], (tree.root() / dir).string()));
        m.current = 2;
        dos::machine() = m;
    }
    std::string run(const std::string& line) {
        host.out.clear();
        interpreter.run(line);
        return host.out;
    }
    TempTree tree;
    ScriptedHost host;
    shell::Interpreter interpreter{host};
};

TEST_F(DosCommandsTest, BatchFileIsReadAsDosText) {
    // A line holds at most 127 characters, as DOS read it; the rest of a
    // longer one is skipped, and a NUL byte ends the line's text.
    const std::string longest = "echo " + std::string(122, 'x');
    static constexpr char kEnd[] = "\r\nec\0ho\r\nlast\x1a" "after the end\r\n";
    tree.write("c/T.BAT", "echo a\r\n" + longest + "\r\n" + longest + "y\r\n" + longest +
                              std::string(700, 'z') + std::string(kEnd, sizeof kEnd - 1));
    shell::StreamLineReader reader("C:\\T.BAT");
    ASSERT_TRUE(reader.is_open());
    for (const std::string expected : {"echo a", longest.c_str(), longest.c_str(), longest.c_str(), "ec", "last"})
        EXPECT_EQ(reader.next_line(), expected);
    EXPECT_EQ(reader.next_line(), std::nullopt);
    reader.rewind();
    EXPECT_EQ(reader.next_line(), "echo a");
    EXPECT_FALSE(shell::StreamLineReader("C:\\NONE.BAT").is_open());
    // A long last line without a line end.
    tree.write("c/U.BAT", std::string(300, 'q'));
    shell::StreamLineReader last("C:\\U.BAT");
    EXPECT_EQ(last.next_line(), std::string(127, 'q'));
    EXPECT_EQ(last.next_line(), std::nullopt);
}

TEST_F(DosCommandsTest, IfExistLooksAtTheDrive) {
    tree.write("a/HERE.TXT", "x");
    EXPECT_EQ(run("if exist A:\\HERE.TXT echo yes"), "yes\n");
    EXPECT_EQ(run("if exist a:\\*.txt echo some"), "some\n");
    EXPECT_EQ(run("if exist A:\\GONE.TXT echo yes"), "");
    EXPECT_EQ(run("if not exist A:\\GONE.TXT echo no"), "no\n");
}

TEST_F(DosCommandsTest, CdAndDriveChanges) {
    EXPECT_EQ(run("cd"), "C:\\\n");
    EXPECT_EQ(run("cd moxil\\data"), "");
    EXPECT_EQ(run("cd"), "C:\\MOXIL\\DATA\n");
    EXPECT_EQ(interpreter.prompt(), "C:\\MOXIL\\DATA>");
    EXPECT_EQ(run("cd.."), "");
    EXPECT_EQ(run("CD"), "C:\\MOXIL\n");
    EXPECT_EQ(run("a:"), "");
    EXPECT_EQ(dos::current_drive(), 0);
    EXPECT_EQ(run("cd c:"), "C:\\MOXIL\n");
    EXPECT_EQ(run("cd c:\\"), "");  // another drive's directory; A: stays current
    EXPECT_EQ(dos::current_drive(), 0);
    EXPECT_EQ(run("cd c:"), "C:\\\n");
    EXPECT_EQ(run("cd \\nowhere"), "Invalid directory\n");
    EXPECT_EQ(interpreter.status(), 1);
    EXPECT_EQ(run("q:"), "Invalid drive\n");
    EXPECT_EQ(run("cd q:"), "Invalid drive\n");
    EXPECT_EQ(dos::current_drive(), 0);
}

TEST_F(DosCommandsTest, PathShowsAndSets) {
    EXPECT_EQ(run("path"), "No Path\n");
    EXPECT_EQ(run("path c:\\dos;c:\\util"), "");
    EXPECT_EQ(run("path"), "PATH=C:\\DOS;C:\\UTIL\n");
    EXPECT_EQ(dos::machine().dos_path, "C:\\DOS;C:\\UTIL");
    EXPECT_EQ(run("path ;"), "");
    EXPECT_EQ(run("path"), "No Path\n");
}

// A program that fails with the letter of a drive the machine does not have
// among its arguments: doscmd says which drives there are and how to add it.
TEST_F(DosCommandsTest, AFailureOnADriveThatIsNotThereNamesTheDrivesThatAre) {
    host.add_program("PLNSETUP.EXE", 1);
    host.add_program("OK.EXE", 0);
    const std::string note = "This machine has A: C:; start doscmd with --mount B=DIR to add B:\n";
    EXPECT_EQ(run("PLNSETUP B"), note);
    EXPECT_EQ(run("plnsetup /14 b:"), note);
    EXPECT_EQ(interpreter.status(), 1);
    for (const char* line : {"PLNSETUP C:", "PLNSETUP a", "PLNSETUP 1", "PLNSETUP BX", "PLNSETUP B:\\", "OK B:"})
        EXPECT_EQ(run(line), "") << line;
}

}  // namespace
}  // namespace shell_test
