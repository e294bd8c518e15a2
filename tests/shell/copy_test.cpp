// COPY on a small machine: A: a diskette, C: a hard disk, D: write-protected.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "harness/temp_tree.h"
#include "scripted_host.h"
#include "shell/interpreter.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using harness::TempTree;

constexpr auto kExec = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read;

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.write("a/PLANORIX.EXE", "MZ planorix", kExec);
        tree.write("a/READ.ME2", "release notes");
        tree.write("a/A.PDV", "first;");
        tree.write("a/B.PDV", "second;");
        tree.write("c/MOXIL/OLD.TXT", "old");
        tree.write("c/MOXIL/LOCKED.TXT", "locked", kReadOnly);
        tree.dir("d");
        dos::Machine m;
        mount(&m, 0, "a");
        mount(&m, 2, "c");
        mount(&m, 3, "d");
        m.drives[3].readonly = true;
        m.current = 0;
        dos::machine() = m;
    }
    void mount(dos::Machine* m, int drive, const char* dir) {
        m->drives[drive].mounted = true;
        m->drives[drive].root = (tree.root() / dir).string();
    }
    int copy(const std::string& command) {
        host.out.clear();
        shell::Interpreter interpreter(host);
        return interpreter.run(command);
    }
    // Hidden files that a copy left behind, anywhere in the tree.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(tree.root())) {
            if (e.path().filename().string().rfind(".doscmd", 0) == 0) out.push_back(e.path().string());
        }
        return out;
    }
    // The names that a DOS search of `pattern` gives, in its order.
    static std::vector<std::string> found(const char* pattern) {
        std::vector<std::string> names;
        dos::FindData fd;
        for (int rc = dos::find_first(pattern, 0, &fd); rc == 0; rc = dos::find_next(&fd)) {
            names.emplace_back(fd.name);
        }
        return names;
    }

    TempTree tree;
    ScriptedHost host;
};

struct CopyCase {
    const char* name;
    const char* command;
    const char* out;
    int status;
    const char* file;      // host file below the tree to look at afterwards
    const char* content;   // its expected content, nullptr: it must not exist
};

class CopyCases : public CopyTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyCases, ScreenStatusAndResult) {
    const CopyCase& c = GetParam();
    EXPECT_EQ(copy(c.command), c.status);
    EXPECT_EQ(host.out, c.out);
    if (c.content) {
        EXPECT_EQ(tree.read(c.file), c.content);
    } else {
        EXPECT_FALSE(fs::exists(tree.root() / c.file));
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>());
}

constexpr const char* kOne = "        1 file(s) copied\n";

INSTANTIATE_TEST_SUITE_P(
    Copy, CopyCases,
    ::testing::Values(
        CopyCase{"PlainFile", "COPY A:\\READ.ME2 C:\\MOXIL\\NOTES.TXT", kOne, 0,
                 "c/MOXIL/NOTES.TXT", "release notes"},
        CopyCase{"IntoDirectory", "copy a:\\read.me2 c:\\moxil", kOne, 0, "c/MOXIL/READ.ME2",
                 "release notes"},
        CopyCase{"IntoDirectoryWithBackslash", "COPY A:\\READ.ME2 C:\\MOXIL\\", kOne, 0,
                 "c/MOXIL/READ.ME2", "release notes"},
        CopyCase{"IntoDriveRoot", "COPY A:\\READ.ME2 C:", kOne, 0, "c/READ.ME2", "release notes"},
        CopyCase{"OntoExistingFile", "COPY A:\\READ.ME2 C:\\MOXIL\\OLD.TXT", kOne, 0,
                 "c/MOXIL/OLD.TXT", "release notes"},
        CopyCase{"InstallerPaddedForm", "COPY A:\\PLANORIX.EXE         C:\\MOXIL", kOne, 0,
                 "c/MOXIL/PLANORIX.EXE", "MZ planorix"},
        CopyCase{"MissingSource", "COPY A:\\NOSUCH.EXE         C:\\MOXIL",
                 "File not found - A:\\NOSUCH.EXE\n        0 file(s) copied\n", 1,
                 "c/MOXIL/NOSUCH.EXE", nullptr},
        CopyCase{"MissingWildcardSource", "COPY A:\\*.XYZ C:\\MOXIL",
                 "File not found - A:\\*.XYZ\n        0 file(s) copied\n", 1, "c/MOXIL/OLD.TXT", "old"},
        CopyCase{"ReadOnlyDrive", "COPY A:\\READ.ME2 D:\\",
                 "Access denied\n        0 file(s) copied\n", 1, "d/READ.ME2", nullptr},
        CopyCase{"ReadOnlyFile", "COPY A:\\READ.ME2 C:\\MOXIL\\LOCKED.TXT",
                 "Access denied\n        0 file(s) copied\n", 1, "c/MOXIL/LOCKED.TXT", "locked"},
        CopyCase{"OntoItself", "COPY A:\\READ.ME2 A:\\",
                 "File cannot be copied onto itself\n        0 file(s) copied\n", 1, "a/READ.ME2",
                 "release notes"},
        CopyCase{"OntoItselfInCurrentDirectory", "COPY READ.ME2",
                 "File cannot be copied onto itself\n        0 file(s) copied\n", 1, "a/READ.ME2",
                 "release notes"},
        CopyCase{"MissingDirectory", "COPY A:\\READ.ME2 C:\\NODIR\\X.TXT",
                 "Invalid directory\n        0 file(s) copied\n", 1, "c/NODIR", nullptr},
        CopyCase{"DirectoryExpectedButFile", "COPY A:\\READ.ME2 C:\\MOXIL\\OLD.TXT\\",
                 "Invalid directory\n        0 file(s) copied\n", 1, "c/MOXIL/OLD.TXT", "old"},
        CopyCase{"DriveNotMounted", "COPY A:\\READ.ME2 Q:\\",
                 "Invalid drive\n        0 file(s) copied\n", 1, "c/READ.ME2", nullptr},
        CopyCase{"NoArguments", "COPY", "Required parameter missing\n", 1, "c/READ.ME2", nullptr},
        CopyCase{"TooManyArguments", "COPY A:\\READ.ME2 C:\\ C:\\MOXIL",
                 "Too many parameters - C:\\MOXIL\n", 1, "c/READ.ME2", nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CopyTest, ProgramFileStaysExecutable) {
    ASSERT_EQ(copy("COPY A:\\PLANORIX.EXE C:\\MOXIL"), 0);
    EXPECT_EQ(fs::status(tree.root() / "c/MOXIL/PLANORIX.EXE").permissions(), kExec);
    ASSERT_EQ(copy("COPY A:\\READ.ME2 C:\\MOXIL"), 0);
    EXPECT_EQ(fs::status(tree.root() / "c/MOXIL/READ.ME2").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(CopyTest, ExistingTargetIsFoundWhateverItsCase) {
    tree.write("c/MOXIL/read.me2", "old notes");
    ASSERT_EQ(copy("COPY A:\\READ.ME2 C:\\MOXIL"), 0);
    EXPECT_EQ(tree.read("c/MOXIL/read.me2"), "release notes");
    EXPECT_FALSE(fs::exists(tree.root() / "c/MOXIL/READ.ME2"));
}

TEST_F(CopyTest, DirectoryTargetGetsTheNameAsDosShowsIt) {
    tree.write("a/notes.txt", "short");
    ASSERT_EQ(copy("COPY A:\\NOTES.TXT C:\\MOXIL"), 0);
    EXPECT_EQ(tree.read("c/MOXIL/NOTES.TXT"), "short");
    EXPECT_FALSE(fs::exists(tree.root() / "c/MOXIL/notes.txt"));
}

TEST_F(CopyTest, WildcardCopiesEveryMatchInDirectoryOrder) {
    std::vector<std::string> order = found("A:\\*.PDV");
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(copy("COPY A:\\*.PDV C:\\MOXIL"), 0);
    EXPECT_EQ(host.out, "A:\\" + order[0] + "\nA:\\" + order[1] + "\n        2 file(s) copied\n");
    EXPECT_EQ(tree.read("c/MOXIL/A.PDV"), "first;");
    EXPECT_EQ(tree.read("c/MOXIL/B.PDV"), "second;");
}

TEST_F(CopyTest, WildcardOntoOneFileJoinsTheFiles) {
    std::vector<std::string> order = found("A:\\*.PDV");
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(copy("COPY A:\\*.PDV C:\\MOXIL\\ALL.PDV"), 0);
    EXPECT_EQ(host.out, "A:\\" + order[0] + "\nA:\\" + order[1] + "\n        1 file(s) copied\n");
    EXPECT_EQ(tree.read("c/MOXIL/ALL.PDV"),
              tree.read("a/" + order[0]) + tree.read("a/" + order[1]));
}

TEST_F(CopyTest, FullDiskLeavesNoPartialTarget) {
    tree.write("a/BIG.DAT", std::string(8192, 'x'));
    // A file size limit makes the host refuse the write as a full disk does.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int status = copy("COPY A:\\BIG.DAT C:\\MOXIL\\OLD.TXT");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.out, "Insufficient disk space\n        0 file(s) copied\n");
    EXPECT_EQ(tree.read("c/MOXIL/OLD.TXT"), "old");
    EXPECT_EQ(leftovers(), std::vector<std::string>());
}

TEST_F(CopyTest, HostDirectoryThatRefusesWritesLeavesNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
    fs::permissions(tree.root() / "c/MOXIL", kReadOnly | fs::perms::owner_exec);
    EXPECT_EQ(copy("COPY A:\\READ.ME2 C:\\MOXIL"), 1);
    EXPECT_EQ(host.out, "Access denied\n        0 file(s) copied\n");
    EXPECT_EQ(leftovers(), std::vector<std::string>());
}

}  // namespace
}  // namespace shell_test
