// DOS paths resolved on host folders: separators, case, "." and "..", names
// DOS cannot see, devices, links inside and out of the drive, and bad input.
#include <gtest/gtest.h>

#include "dos_fixture.h"

namespace dos_test {
namespace {

class Paths : public DosMachine {
protected:
    void SetUp() override {
        DosMachine::SetUp();
        fs::create_directories(c_ / "MOXIL");
        write_file(c_ / "MOXIL" / "File.Txt", "x");
        fs::create_directories(c_ / "Sub" / "Deep");
        write_file(c_ / "case", "lower");
        write_file(c_ / "CASE", "upper");
        write_file(c_ / "longfilename.text", "long");
        write_file(c_ / "my file", "blank");
        write_file(c_ / ".hidden", "dot");
        write_file(c_ / "a+b", "plus");
        fs::create_directory_symlink("/", c_ / "up");
        fs::create_directory_symlink("MOXIL", c_ / "inlink");
        fs::create_symlink("../../..", c_ / "Sub" / "Deep" / "back");
        fs::create_symlink(c_ / "nowhere", c_ / "dangling");
        fs::create_directory_symlink("..", c_ / "Sub" / "uplink");
        fs::create_directory_symlink(c_ / "MOXIL", c_ / "absin");
        fs::create_symlink("LOOP", c_ / "LOOP");
        // A sibling of the drive's root whose name begins with the root's,
        // and inside the drive what the rest of its name leads to, so that a
        // link to the sibling taken as a place below the root finds a file.
        const fs::path sibling = top_ / "cd";
        fs::create_directory(sibling);
        write_file(sibling / "SECRET.TXT", "outside");
        fs::create_directory(c_ / "d");
        write_file(c_ / "d" / "SECRET.TXT", "inside");
        fs::create_directory_symlink("../cd", c_ / "tosib");
        fs::create_directory_symlink(sibling, c_ / "abssib");
        fs::create_symlink(sibling / "SECRET.TXT", c_ / "SECRET.TXT");
    }
};

struct Case {
    const char* path;
    const char* host;  // below C:'s root ("" the root itself); nullptr: fails
    bool exists;
    const char* dos;
};

TEST_F(Paths, ResolvesOnTheDrivesFolders) {
    const Case cases[] = {
        {"C:\\MOXIL\\FILE.TXT", "MOXIL/File.Txt", true, "C:\\MOXIL\\FILE.TXT"},
        {"c:/moxil/file.txt", "MOXIL/File.Txt", true, "C:\\MOXIL\\FILE.TXT"},
        {"moxil\\file.txt", "MOXIL/File.Txt", true, "C:\\MOXIL\\FILE.TXT"},
        {"\\Moxil/./File.txt", "MOXIL/File.Txt", true, "C:\\MOXIL\\FILE.TXT"},
        {"C:\\MOXIL\\..\\SUB\\deep\\..\\..\\MOXIL\\FILE.TXT", "MOXIL/File.Txt", true, "C:\\MOXIL\\FILE.TXT"},
        {"C:\\MOXIL\\", "MOXIL", true, "C:\\MOXIL"},
        {"C:\\", "", true, "C:\\"},
        {"C:", "", true, "C:\\"},
        {"..", "", true, "C:\\"},
        // ".." at the root stays there, so this is a new name in C:'s root.
        {"C:\\..\\..\\etc", "etc", false, "C:\\ETC"},
        {"C:\\..\\..\\etc\\passwd", nullptr, false, ""},
        {"C:\\UP\\etc\\passwd", nullptr, false, ""},
        {"C:\\UP", nullptr, false, ""},
        {"C:\\SUB\\DEEP\\BACK\\x", nullptr, false, ""},
        {"C:\\DANGLING", nullptr, false, ""},
        // A link inside the drive is followed, within the drive.
        {"C:\\INLINK\\FILE.TXT", "MOXIL/File.Txt", true, "C:\\INLINK\\FILE.TXT"},
        {"C:\\INLINK", "MOXIL", true, "C:\\INLINK"},
        {"C:\\SUB\\UPLINK\\MOXIL\\FILE.TXT", "MOXIL/File.Txt", true, "C:\\SUB\\UPLINK\\MOXIL\\FILE.TXT"},
        {"C:\\ABSIN\\FILE.TXT", "MOXIL/File.Txt", true, "C:\\ABSIN\\FILE.TXT"},
        // Links out: to the sibling whose name begins with the root's, to an
        // outside file as the last component, round in a loop.
        {"C:\\TOSIB\\SECRET.TXT", nullptr, false, ""},
        {"C:\\ABSSIB\\SECRET.TXT", nullptr, false, ""},
        {"C:\\SECRET.TXT", nullptr, false, ""},
        {"C:\\LOOP", nullptr, false, ""},
        {"C:\\LOOP\\X", nullptr, false, ""},
        // Two host names that differ only in case: the exact one, else the
        // first in byte order.
        {"CASE", "CASE", true, "C:\\CASE"},
        {"case", "case", true, "C:\\CASE"},
        {"Case", "CASE", true, "C:\\CASE"},
        {"LONGFILENAME.TEXT", "longfilename.text", true, "C:\\LONGFILENAME.TEXT"},
        {"New.Txt", "New.Txt", false, "C:\\NEW.TXT"},
        {"MOXIL\\NEWDIR", "MOXIL/NEWDIR", false, "C:\\MOXIL\\NEWDIR"},
        {"NEWLONGNAME.TXT", nullptr, false, ""},
        {"A.B.C", nullptr, false, ""},
        {"my file", nullptr, false, ""},
        {".hidden", nullptr, false, ""},
        {"a+b", nullptr, false, ""},
        {"C:\\MISSING\\FILE.TXT", nullptr, false, ""},
        {"C:\\MOXIL\\FILE.TXT\\", nullptr, false, ""},
        {"C:\\MOXIL\\\\FILE.TXT", nullptr, false, ""},
        {"\\\\server\\share", nullptr, false, ""},
        {"X:\\FILE.TXT", nullptr, false, ""},
        {"1:\\FILE.TXT", nullptr, false, ""},
        {"", nullptr, false, ""},
        {"FILE*.TXT", nullptr, false, ""},
        {"\x01\x02\x7f\xff", nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<dos::Place> r = dos::locate(c.path);
        if (c.host == nullptr) {
            EXPECT_FALSE(r.has_value()) << host_of(*r);
            continue;
        }
        ASSERT_TRUE(r.has_value());
        const std::string want = std::string(c.host).empty() ? c_.string() : (c_ / c.host).string();
        EXPECT_EQ(host_of(*r), want);
        EXPECT_EQ(r->exists(), c.exists);
        EXPECT_EQ(r->dos, c.dos);
        EXPECT_EQ(r->drive, 2);
        EXPECT_FALSE(r->readonly);
    }
}

// A link in the middle of a path that leads nowhere, or out of the drive,
// ends the lookup: no name of another spelling is tried in its place, from
// where the link's own walk stopped or from where it began.
TEST_F(Paths, ADanglingOrRefusedLinkInTheMiddleEndsTheLookup) {
    fs::create_directories(c_ / "A" / "B");
    for (const char* dir : {"X", "REL", "A/B/OUT", "A/B/OTHER"}) {
        fs::create_directories(c_ / dir);
        write_file(c_ / dir / "FILE.TXT", std::string("the wrong file in ") + dir);
    }
    fs::create_symlink(c_ / "nonexist" / "y", c_ / "A" / "B" / "x");
    fs::create_symlink("../../nonexist/y", c_ / "A" / "B" / "rel");
    fs::create_symlink("/etc", c_ / "A" / "B" / "out");
    fs::create_symlink("../../X/nonexist", c_ / "A" / "B" / "other");
    for (const char* path : {"A\\B\\x\\FILE.TXT", "A\\B\\X\\FILE.TXT", "A\\B\\rel\\FILE.TXT", "A\\B\\out\\FILE.TXT",
                             "A\\B\\other\\FILE.TXT", "A\\B\\x\\NEW.TXT", "A\\B\\x\\", "A\\B\\rel\\NEWDIR\\F.TXT"}) {
        SCOPED_TRACE(path);
        const std::optional<dos::Place> r = dos::locate(path);
        EXPECT_FALSE(r.has_value()) << host_of(*r);
    }
    // Names of another spelling are still found where nothing has the exact one.
    const std::optional<dos::Place> plain = dos::locate("a\\b\\Out\\file.txt");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(host_of(*plain), (c_ / "A" / "B" / "OUT" / "FILE.TXT").string());
}

TEST_F(Paths, RelativePathsStartAtTheDrivesCurrentDirectory) {
    dos::machine().drives[2].cwd = "\\MOXIL";
    fs::create_directory(d_ / "Data");
    dos::machine().drives[3].cwd = "\\Data";
    const Case cases[] = {
        {"FILE.TXT", "MOXIL/File.Txt", true, "C:\\MOXIL\\FILE.TXT"},
        {"C:file.txt", "MOXIL/File.Txt", true, "C:\\MOXIL\\FILE.TXT"},
        {"..\\CASE", "CASE", true, "C:\\CASE"},
        {"\\CASE", "CASE", true, "C:\\CASE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<dos::Place> r = dos::locate(c.path);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(host_of(*r), (c_ / c.host).string());
        EXPECT_EQ(r->dos, c.dos);
    }
    const std::optional<dos::Place> other = dos::locate("D:NEW.TXT");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(host_of(*other), (d_ / "Data" / "NEW.TXT").string());
    EXPECT_EQ(other->dos, "D:\\DATA\\NEW.TXT");
    EXPECT_TRUE(other->readonly);
}

TEST_F(Paths, CurrentDirectoryWithNamesDosCannotSpellStillWorks) {
    fs::create_directory(c_ / "my dir");
    write_file(c_ / "my dir" / "IN.TXT", "in");
    dos::machine().drives[2].cwd = "\\my dir";
    const std::optional<dos::Place> r = dos::locate("in.txt");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(host_of(*r), (c_ / "my dir" / "IN.TXT").string());
    EXPECT_FALSE(dos::locate("\\my dir\\IN.TXT").has_value());
}

// A current directory that passes through a link out of the drive (one the
// machine inherited, or a link swapped in after a CD) leads nowhere.
TEST_F(Paths, CurrentDirectoryThroughALinkOutLeadsNowhere) {
    for (const char* cwd : {"\\UP\\etc", "\\UP", "\\Sub\\Deep\\back"}) {
        SCOPED_TRACE(cwd);
        dos::machine().drives[2].cwd = cwd;
        for (const char* path : {"passwd", "FILE.TXT", ".", "NEW.TXT"}) EXPECT_FALSE(dos::locate(path)) << path;
        EXPECT_TRUE(dos::locate("\\MOXIL\\FILE.TXT"));
    }
}

// The devices, with or without an extension and in any directory, and never
// the host files that have their names.
TEST_F(Paths, DevicesAreNeverHostFiles) {
    write_file(c_ / "MOXIL" / "con", "host file named con");
    write_file(c_ / "nul.txt", "host file named nul.txt");
    for (const char* name : {"NUL", "nul", "CON", "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2",
                             "LPT3", "NUL.TXT", "con.dat", "Lpt1.x", "PRN."}) {
        for (const std::string dir : {"", "C:\\", "\\MOXIL\\", "D:"}) {
            const std::string path = dir + name;
            SCOPED_TRACE(path);
            const std::optional<dos::Place> r = dos::locate(path);
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->kind, dos::Kind::kDevice);
            EXPECT_EQ(r->device, dos::device_name(name));
            EXPECT_FALSE(r->exists());
        }
    }
    for (const char* name : {"COM5", "LPT4", "COM", "NULL", "CONS.TXT", "XNUL"}) EXPECT_EQ(dos::device_name(name), "");
    // Not as a directory, nor with a trailing separator, nor below a missing one.
    for (const char* path : {"NUL\\X.TXT", "CON\\", "\\MISSING\\NUL", "\\NUL.TXT\\..\\X\\Y"})
        EXPECT_FALSE(dos::locate(path).has_value()) << path;
}

TEST_F(Paths, OverlongInputFailsCleanly) {
    const std::string long_name(300, 'A');
    const std::string deep = [] {
        std::string p = "C:";
        for (int i = 0; i < 400; ++i) p += "\\ABCDEFGH";
        return p;
    }();
    for (const std::string& path : {long_name, "C:\\" + long_name, deep, std::string("C:\\A\0B", 6)}) {
        EXPECT_FALSE(dos::locate(path).has_value()) << path.size();
    }
}

TEST(InvisibleNames, BlanksControlsSpecialsAndLeadingDots) {
    for (const char* name : {"", " ", "a b", "tab\tname", "x\x7f", ".profile", ".", "..", "a\"b", "a*b", "a+b",
                             "a,b", "a/b", "a:b", "a;b", "a<b", "a=b", "a>b", "a?b", "a[b", "a\\b", "a]b", "a|b",
                             "con", "NUL.TXT", "lpt3.doc"})
        EXPECT_TRUE(dos::invisible_host_name(name)) << name;
    for (const char* name : {"README", "file.txt", "A~1.BAT", "my-file_1.c", "x.tar.gz", "caf\xc3\xa9"})
        EXPECT_FALSE(dos::invisible_host_name(name)) << name;
}

}  // namespace
}  // namespace dos_test
