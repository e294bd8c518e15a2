// COPY on a small machine: A: a diskette, C: a hard disk, D: write-protected.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "harness/subreaper_guard.h"
#include "harness/temp_tree.h"
#include "harness/unprivileged.h"
#include "scripted_host.h"
#include "console/signals.h"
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
        tree.write("a/SHOW.TXT", "line one\r\nline two\r\n\x1anot shown");
        tree.write("c/LOCKED/B.PDV", "locked", kReadOnly);
        tree.dir("c/SHOW.TXT");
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
        ASSERT_TRUE(dos::mount_drive(&m->drives[drive], (tree.root() / dir).string()));
    }
    static void mount_host(int drive, const std::string& root) {
        ASSERT_TRUE(dos::mount_drive(&dos::machine().drives[drive], root));
    }
    // Runs `body` with files limited to `bytes`, as a full disk refuses the
    // write that would pass it.
    static void with_file_size_limit(rlim_t bytes, const std::function<void()>& body) {
        struct rlimit old {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        body();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);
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

    // COPY polls for a break, which sets up the console in this process.
    harness::SubreaperGuard subreaper;
    TempTree tree;
    ScriptedHost host;
};

struct CopyCase {
    const char* name;
    const char* command;
    std::string out;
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
                 "Too many parameters - C:\\MOXIL\n", 1, "c/READ.ME2", nullptr},
        CopyCase{"NewNameThatIsNoDosName", "COPY A:\\READ.ME2 C:\\MOXIL\\LONGNAME.TEXT",
                 "File creation error\n        0 file(s) copied\n", 1, "c/MOXIL/LONGNAME.TEXT", nullptr},
        CopyCase{"DirectoryWhereTheFileWouldGo", "COPY A:\\SHOW.TXT C:\\",
                 "File creation error\n        0 file(s) copied\n", 1, "c/MOXIL/OLD.TXT", "old"},
        // A wildcard copy that fails after its first file says how many it
        // copied.
        CopyCase{"WildcardThatFailsAfterItsFirstFile", "COPY A:\\*.PDV C:\\LOCKED",
                 "A:\\A.PDV\nA:\\B.PDV\nAccess denied\n        1 file(s) copied\n", 1, "c/LOCKED/A.PDV",
                 "first;"},
        // A join whose target is one of its sources keeps that source's
        // content where it stands in the list.
        CopyCase{"JoinIntoItsFirstSource", "COPY A:\\*.PDV A:\\A.PDV",
                 "A:\\A.PDV\nA:\\B.PDV\n" + std::string(kOne), 0, "a/A.PDV", "first;second;"},
        CopyCase{"JoinIntoALaterSource", "COPY A:\\*.PDV A:\\B.PDV",
                 "A:\\A.PDV\nA:\\B.PDV\n" + std::string(kOne), 0, "a/B.PDV", "first;second;"},
        // Devices: NUL takes the data, CON shows them, the others refuse;
        // none is ever a host file.
        CopyCase{"ToNul", "COPY A:\\READ.ME2 NUL", kOne, 0, "a/NUL", nullptr},
        CopyCase{"ToNulWithAnExtensionInADirectory", "COPY A:\\READ.ME2 C:\\MOXIL\\nul.txt", kOne, 0,
                 "c/MOXIL/nul.txt", nullptr},
        CopyCase{"WildcardToNul", "COPY A:\\*.PDV NUL",
                 "A:\\A.PDV\nA:\\B.PDV\n        2 file(s) copied\n", 0, "a/NUL", nullptr},
        CopyCase{"ToCon", "COPY A:\\SHOW.TXT CON", "line one\nline two\n" + std::string(kOne), 0, "a/CON",
                 nullptr},
        CopyCase{"FromNul", "COPY NUL C:\\MOXIL\\EMPTY.TXT", kOne, 0, "c/MOXIL/EMPTY.TXT", ""},
        CopyCase{"ToPrn", "COPY A:\\READ.ME2 PRN",
                 "Write fault error writing device PRN\n        0 file(s) copied\n", 1, "a/PRN", nullptr},
        CopyCase{"ToAux", "COPY A:\\READ.ME2 c:\\moxil\\aux.dat",
                 "Write fault error writing device AUX\n        0 file(s) copied\n", 1, "c/MOXIL/aux.dat", nullptr},
        CopyCase{"ToCom1", "COPY A:\\READ.ME2 COM1",
                 "Write fault error writing device COM1\n        0 file(s) copied\n", 1, "a/COM1", nullptr},
        CopyCase{"ToLpt1", "COPY A:\\READ.ME2 LPT1.TXT",
                 "Write fault error writing device LPT1\n        0 file(s) copied\n", 1, "a/LPT1.TXT", nullptr},
        CopyCase{"FromCom2", "COPY COM2 C:\\MOXIL",
                 "Read fault error reading device COM2\n        0 file(s) copied\n", 1, "c/MOXIL/COM2", nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CopyTest, ProgramFileStaysExecutable) {
    ASSERT_EQ(copy("COPY A:\\PLANORIX.EXE C:\\MOXIL"), 0);
    EXPECT_EQ(fs::status(tree.root() / "c/MOXIL/PLANORIX.EXE").permissions(), kExec);
    ASSERT_EQ(copy("COPY A:\\READ.ME2 C:\\MOXIL"), 0);
    EXPECT_EQ(fs::status(tree.root() / "c/MOXIL/READ.ME2").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// A copy takes the source's permission bits less the umask, as cp gives a
// new file; so does a copy over an existing file, and one from NUL.
TEST_F(CopyTest, TheUmaskAppliesAsToCp) {
    tree.write("a/OPEN.EXE", "MZ", fs::perms::all);
    tree.write("c/MOXIL/OPEN.EXE", "old", fs::perms::owner_read | fs::perms::owner_write);
    const struct {
        mode_t umask;
        const char* command;
        const char* target;
        fs::perms perms;
    } cases[] = {
        {077, "COPY A:\\OPEN.EXE C:\\", "c/OPEN.EXE", fs::perms::owner_all},
        {022, "COPY A:\\OPEN.EXE C:\\OPEN2.EXE", "c/OPEN2.EXE", fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write)},
        {027, "COPY A:\\OPEN.EXE C:\\MOXIL", "c/MOXIL/OPEN.EXE", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec},
        {077, "COPY NUL C:\\EMPTY.TXT", "c/EMPTY.TXT", fs::perms::owner_read | fs::perms::owner_write},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const mode_t before = ::umask(c.umask);
        EXPECT_EQ(copy(c.command), 0) << host.out;
        ::umask(before);
        EXPECT_EQ(fs::status(tree.root() / c.target).permissions(), c.perms);
    }
}

// A link that leads nowhere in the middle of the target's path: the copy
// is refused, and no file of another spelling where the link's walk
// stopped takes its place.
TEST_F(CopyTest, ADanglingLinkInTheMiddleOfThePathWritesNothing) {
    tree.write("c/X/FILE.TXT", "the wrong file");
    tree.dir("c/A/B");
    fs::create_symlink(tree.root() / "c" / "nonexist" / "y", tree.root() / "c/A/B/x");
    EXPECT_EQ(copy("COPY A:\\READ.ME2 C:\\A\\B\\x\\FILE.TXT"), 1);
    EXPECT_EQ(host.out, "Invalid directory\n        0 file(s) copied\n");
    EXPECT_EQ(copy("COPY C:\\A\\B\\x\\FILE.TXT CON"), 1);
    EXPECT_EQ(host.out, "File not found - C:\\A\\B\\x\\FILE.TXT\n        0 file(s) copied\n");
    EXPECT_EQ(tree.read("c/X/FILE.TXT"), "the wrong file");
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
    int status = 0;
    with_file_size_limit(4096, [&] { status = copy("COPY A:\\BIG.DAT C:\\MOXIL\\OLD.TXT"); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.out, "Insufficient disk space\n        0 file(s) copied\n");
    EXPECT_EQ(tree.read("c/MOXIL/OLD.TXT"), "old");
    EXPECT_EQ(leftovers(), std::vector<std::string>());
}

// Names that differ only in case are one DOS file: listed once, copied once.
TEST_F(CopyTest, CaseTwinsAreOneFile) {
    tree.write("c/TWINS/A.TXT", "upper");
    tree.write("c/TWINS/a.txt", "lower");
    tree.dir("c/DEST");
    EXPECT_EQ(copy("COPY C:\\TWINS\\*.TXT C:\\DEST"), 0);
    EXPECT_EQ(host.out, "C:\\TWINS\\A.TXT\n" + std::string(kOne));
    EXPECT_EQ(tree.read("c/DEST/A.TXT"), "upper");
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.root() / "c/DEST"), fs::directory_iterator()), 1);
}

// A source that opens but cannot be read: procfs gives such a file, the
// memory of the process, which fails at its first page.
TEST_F(CopyTest, ASourceThatCannotBeReadIsAReadError) {
    const int probe = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    char byte;
    const bool fails = probe >= 0 && ::read(probe, &byte, 1) < 0 && errno == EIO;
    if (probe >= 0) ::close(probe);
    if (!fails) GTEST_SKIP() << "no /proc/self/mem that fails to read here";
    mount_host(1, "/proc/" + std::to_string(getpid()));  // not the link /proc/self: a root is no link
    EXPECT_EQ(copy("COPY B:\\MEM C:\\MOXIL\\MEM.DAT"), 1);
    EXPECT_EQ(host.out, "Read error - B:\\MEM\n        0 file(s) copied\n");
    EXPECT_FALSE(fs::exists(tree.root() / "c/MOXIL/MEM.DAT"));
    EXPECT_EQ(leftovers(), std::vector<std::string>());
}

TEST_F(CopyTest, AFullDiskWhileJoiningLeavesNoTarget) {
    with_file_size_limit(10, [&] { EXPECT_EQ(copy("COPY A:\\*.PDV C:\\MOXIL\\ALL.PDV"), 1); });
    EXPECT_EQ(host.out, "A:\\A.PDV\nA:\\B.PDV\nInsufficient disk space\n        0 file(s) copied\n");
    EXPECT_FALSE(fs::exists(tree.root() / "c/MOXIL/ALL.PDV"));
    EXPECT_EQ(leftovers(), std::vector<std::string>());
}

// A break stops the copy at the next block, leaves no target and stays
// pending for the interpreter; files completed before it stay and count.
TEST_F(CopyTest, ABreakStopsTheCopyAndStaysPending) {
    con::set_break();
    EXPECT_EQ(copy("COPY A:\\READ.ME2 C:\\MOXIL\\NOTES.TXT"), 1);
    EXPECT_EQ(host.out, "        0 file(s) copied\n");
    EXPECT_TRUE(con::break_pending());
    con::clear_break();
    EXPECT_FALSE(fs::exists(tree.root() / "c/MOXIL/NOTES.TXT"));

    // The break comes as the second file is named.
    host.on_write = [](std::string_view text) {
        if (text == "A:\\B.PDV\n") con::set_break();
    };
    EXPECT_EQ(copy("COPY A:\\*.PDV C:\\MOXIL"), 1);
    host.on_write = nullptr;
    EXPECT_TRUE(con::break_pending());
    con::clear_break();
    EXPECT_EQ(host.out, "A:\\A.PDV\nA:\\B.PDV\n        1 file(s) copied\n");
    EXPECT_EQ(tree.read("c/MOXIL/A.PDV"), "first;");
    EXPECT_FALSE(fs::exists(tree.root() / "c/MOXIL/B.PDV"));
    EXPECT_EQ(leftovers(), std::vector<std::string>());
}

// A host directory that its owner may not write into, the copy run as that
// owner (root writes into any directory).
TEST_F(CopyTest, HostDirectoryThatRefusesWritesLeavesNothing) {
    fs::permissions(tree.root() / "c/MOXIL", kReadOnly | fs::perms::owner_exec);
    harness::as_unprivileged_child(tree.root(), [&] {
        EXPECT_EQ(copy("COPY A:\\READ.ME2 C:\\MOXIL"), 1);
        EXPECT_EQ(host.out, "Access denied\n        0 file(s) copied\n");
        EXPECT_EQ(leftovers(), std::vector<std::string>());
        // Where writing is allowed, the same user copies.
        EXPECT_EQ(copy("COPY A:\\READ.ME2 C:\\"), 0);
        EXPECT_EQ(tree.read("c/READ.ME2"), "release notes");
    });
}

}  // namespace
}  // namespace shell_test
