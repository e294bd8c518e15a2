// The machine's text form in DOSCON_MACHINE: round trips, the documented
// form, broken texts, descriptions that name no drive, and the check of the
// root descriptors that a description names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/dos/machine.h"
#include "harness/temp_tree.h"

namespace {

void expect_same(const dos::Machine& a, const dos::Machine& b) {
    EXPECT_EQ(a.current, b.current);
    EXPECT_EQ(a.dos_path, b.dos_path);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.day, b.day);
    for (int i = 0; i < dos::kDrives; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.drives[i].mounted, b.drives[i].mounted);
        if (!a.drives[i].mounted) continue;
        EXPECT_EQ(a.drives[i].root, b.drives[i].root);
        EXPECT_EQ(a.drives[i].cwd, b.drives[i].cwd);
        EXPECT_EQ(a.drives[i].readonly, b.drives[i].readonly);
        EXPECT_EQ(a.drives[i].fixed_free, b.drives[i].fixed_free);
        EXPECT_EQ(a.drives[i].root_fd, b.drives[i].root_fd);
        EXPECT_EQ(a.drives[i].root_dev, b.drives[i].root_dev);
        EXPECT_EQ(a.drives[i].root_ino, b.drives[i].root_ino);
    }
}

dos::Drive drive(const std::string& root, const std::string& cwd, bool ro = false, int64_t free = -1,
                 int fd = 11) {
    dos::Drive d;
    d.mounted = true;
    d.root = root;
    d.cwd = cwd;
    d.readonly = ro;
    d.fixed_free = free;
    d.root_fd = fd;
    d.root_dev = 2049;
    d.root_ino = 1234;
    return d;
}

TEST(MachineEncoding, RoundTrips) {
    dos::Machine plain;
    plain.drives[2] = drive("/", "\\");

    dos::Machine full;
    full.drives[0] = drive("/media/floppy disk", "\\", true, 1457664, 10);
    full.drives[2] = drive("/srv/dos,c%d", "\\MOXIL\\my dir", false, -1, 12);
    full.drives[25] = drive("/tmp/\xc3\xa9t\xc3\xa9", "\\A\\B", false, -1, 13);
    full.current = 25;
    full.dos_path = "C:\\DOS;C:\\UTIL;A:\\";
    full.year = 2026;
    full.month = 12;
    full.day = 22;

    for (const dos::Machine* m : {&plain, &full}) {
        const std::string text = dos::encode_machine(*m);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find_first_of("\t\n\r"), std::string::npos);
        for (const char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c);
        dos::Machine back;
        ASSERT_TRUE(dos::decode_machine(text, &back));
        expect_same(back, *m);
    }
}

TEST(MachineEncoding, DocumentedForm) {
    dos::Machine m;
    m.drives[2] = drive("/host/dir", "\\MOXIL");
    m.dos_path = "C:\\DOS;C:\\UTIL";
    m.year = 2026;
    m.month = 12;
    m.day = 22;
    EXPECT_EQ(dos::encode_machine(m),
              "cur=C date=2026-12-22 path=C:%5CDOS;C:%5CUTIL drive=C,/host/dir,%5CMOXIL,rw,-,11,2049:1234");
    m.drives[0] = drive("/a b", "\\", true, 512, 10);
    m.current = 0;
    m.year.reset();
    m.dos_path.clear();
    EXPECT_EQ(dos::encode_machine(m),
              "cur=A drive=A,/a%20b,%5C,ro,512,10,2049:1234 drive=C,/host/dir,%5CMOXIL,rw,-,11,2049:1234");
}

// Each text is refused and says why in one line; the machine it was to
// replace stays as it was.
TEST(MachineEncoding, BrokenTextLeavesTheMachineAlone) {
    const std::string ok = ",11,1:2";  // a descriptor and identity, for drives whose fault lies elsewhere
    for (const std::string& text : std::vector<std::string>{
             "cur=1" + ok, "cur=CD", "cur=", "cur=D drive=C,/x,%5C,rw,-" + ok, "noequals",
             "drive=C,/x,%5C,rw,-" + ok + " drive=C,/y,%5C,rw,-,12,1:3", "date=2026-13-01", "date=2026-02-29",
             "date=1979-12-31", "date=2026-1-01", "date=20261222", "path=%ZZ", "path=%4", "path=%00",
             "drive=C,relative,%5C,rw,-" + ok, "drive=C,/x,NOSLASH,rw,-" + ok, "drive=C,/x,%5C,rx,-" + ok,
             "drive=C,/x,%5C,rw,abc" + ok, "drive=C,/x,%5C,rw,-1" + ok, "drive=C,/x,%5C,rw",
             "drive=C,/x,%5C,rw,-" + ok + ",extra", "drive=CC,/x,%5C,rw,-" + ok,
             "drive=C,/x,%5C..%5CETC,rw,-" + ok, "drive=C,/x,%5CA%5C%5CB,rw,-" + ok,
             "drive=C,/x,%5C,rw,99999999999999999999" + ok,
             // The form before descriptors: a root by its path alone.
             "drive=C,/x,%5C,rw,-",
             "drive=C,/x,%5C,rw,-,eleven,1:2", "drive=C,/x,%5C,rw,-,,1:2", "drive=C,/x,%5C,rw,-,11,12",
             "drive=C,/x,%5C,rw,-,11,a:2", "drive=C,/x,%5C,rw,-,11,1:", "drive=C,/x,%5C,rw,-,99999999999,1:2",
         }) {
        dos::Machine m;
        m.dos_path = "untouched";
        std::string why;
        EXPECT_FALSE(dos::decode_machine(text, &m, &why)) << text;
        EXPECT_EQ(m.dos_path, "untouched") << text;
        // One line that says what is wrong.
        EXPECT_FALSE(why.empty()) << text;
        EXPECT_EQ(why.find('\n'), std::string::npos) << text;
    }
}

// Only an absent variable means the default machine: a text that names no
// drive is refused, whatever else it holds.
TEST(MachineEncoding, ATextWithoutADriveIsRefused) {
    for (const std::string& text : std::vector<std::string>{"", " ", "   ", "cur=C", "date=2026-12-22", "path=C:%5CDOS", "x=y", "future=1 date=2024-02-29  cur=C"}) {
        dos::Machine m;
        std::string why;
        EXPECT_FALSE(dos::decode_machine(text, &m, &why)) << "'" << text << "'";
        EXPECT_EQ(why, "names no drive") << "'" << text << "'";
    }
}

// Found by fuzzing: a raw NUL was taken into a value, whose encoding ("%00")
// then no longer decoded.
TEST(MachineEncoding, ARawNulIsRefusedLikeAnEscapedOne) {
    using namespace std::string_literals;
    for (const std::string& text : {"path=C:\0X drive=C,/,%5C,rw,-,11,1:2"s, "drive=C,/x\0y,%5C,rw,-,11,1:2"s,
                                    "cur=C date=2026-12-22 path=C:5CMOXIL,$w,05\x0e\0\0\0\0\0\0\00000"s}) {
        dos::Machine m;
        m.dos_path = "untouched";
        EXPECT_FALSE(dos::decode_machine(text, &m)) << text.size();
        EXPECT_EQ(m.dos_path, "untouched");
    }
}

TEST(MachineEncoding, DefaultsAndTolerance) {
    dos::Machine m;
    ASSERT_TRUE(dos::decode_machine("future=1 date=2024-02-29  cur=C drive=C,/,%5C,rw,-,11,1:2", &m));
    EXPECT_EQ(m.drives[2].root, "/");
    EXPECT_EQ(*m.year, 2024);
    EXPECT_EQ(*m.day, 29);
    EXPECT_EQ(m.drives[2].root_fd, 11);
    EXPECT_FALSE(m.drives[2].dir);  // the text alone: nothing is taken yet

    ASSERT_TRUE(dos::decode_machine("drive=d,/x/,\\data,ro,1000,12,3:4", &m));
    EXPECT_FALSE(m.drives[2].mounted);
    EXPECT_EQ(m.current, 3);
    EXPECT_EQ(m.drives[3].root, "/x");
    EXPECT_EQ(m.drives[3].cwd, "\\data");
    EXPECT_TRUE(m.drives[3].readonly);
    EXPECT_EQ(m.drives[3].fixed_free, 1000);
    EXPECT_EQ(m.drives[3].root_dev, 3u);
    EXPECT_EQ(m.drives[3].root_ino, 4u);
}

// A folder of the test mounted, and its description as a child would get it.
struct Mounted {
    harness::TempTree tree{"machine-"};
    dos::Machine machine;
    Mounted() {
        tree.dir("c");
        tree.dir("other");
        EXPECT_TRUE(dos::mount_drive(&machine.drives[2], (tree.root() / "c").string()));
        machine.current = 2;
    }
};

// The descriptors a description names are taken only when each is open, a
// directory, the one mounted and named by one drive alone.
TEST(MachineRoots, OnlyTheDirectoryMountedIsTaken) {
    Mounted c;
    const dos::Drive& mounted = c.machine.drives[2];
    EXPECT_GE(mounted.root_fd, 10);
    EXPECT_EQ(fcntl(mounted.root_fd, F_GETFD) & FD_CLOEXEC, 0);  // handed down

    const hostfs::Fd other(open((c.tree.root() / "other").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const hostfs::Fd file(open(c.tree.write("FILE.TXT", "x").c_str(), O_RDONLY | O_CLOEXEC));
    int closed = dup(0);
    close(closed);
    const std::string c_drive = "drive=C," + (c.tree.root() / "c").string() + ",%5C,rw,-,";
    const std::string id = std::to_string(mounted.root_dev) + ":" + std::to_string(mounted.root_ino);
    const auto named = [](int fd) { return "drive C: the root's descriptor " + std::to_string(fd); };
    struct {
        int fd;                // the descriptor named
        std::string more;      // further fields
        std::string why;       // empty: taken
    } cases[] = {
        {-1, "", ""},          // a copy of the mounted one
        {other.get(), "", named(other.get()) + " is not the directory mounted"},
        {file.get(), "", named(file.get()) + " is no directory"},
        {closed, "", named(closed) + " is not open"},
        {0, "", named(0) + " is a standard stream"},
        {-1, " drive=D,/d,%5C,rw,-,@," + id, "drive D: the root's descriptor @ is another drive's"},
    };
    for (auto& k : cases) {
        // A copy of the mounted descriptor, which the decoded machine owns.
        const int fd = k.fd >= 0 ? k.fd : dup(mounted.root_fd);
        auto fill = [&](std::string text) {
            for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, std::to_string(fd));
            return text;
        };
        const std::string text = c_drive + std::to_string(fd) + "," + id + fill(k.more);
        SCOPED_TRACE(text);
        dos::Machine m;
        ASSERT_TRUE(dos::decode_machine(text, &m));
        std::string why;
        const bool taken = dos::attach_roots(&m, &why);
        EXPECT_EQ(why, fill(k.why));
        EXPECT_EQ(taken, k.why.empty());
        if (k.fd < 0) {
            ASSERT_TRUE(m.drives[2].dir);
            EXPECT_EQ(m.drives[2].dir->get(), fd);
        } else {
            EXPECT_FALSE(m.drives[2].dir);
        }
    }
}

// A mount opens the folder once and holds it; a symbolic link on the way,
// which may have been swapped in since the path was resolved, refuses it.
TEST(MachineRoots, AMountHoldsTheFolderAndRefusesALinkOnTheWay) {
    Mounted c;
    namespace fs = std::filesystem;
    fs::create_directory_symlink(c.tree.root() / "c", c.tree.root() / "link");
    dos::Drive d;
    std::string why;
    EXPECT_FALSE(dos::mount_drive(&d, (c.tree.root() / "link").string(), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(d.mounted);
    EXPECT_FALSE(dos::mount_drive(&d, "relative/dir", &why));
    EXPECT_FALSE(dos::mount_drive(&d, (c.tree.root() / "missing").string(), &why));

    // The path renamed and replaced by a link to elsewhere: the drive's
    // descriptor still holds the folder mounted.
    const dos::Drive& held = c.machine.drives[2];
    fs::rename(c.tree.root() / "c", c.tree.root() / "c.old");
    fs::create_directory_symlink(c.tree.root() / "other", c.tree.root() / "c");
    struct stat st {};
    ASSERT_EQ(fstat(held.dir->get(), &st), 0);
    EXPECT_EQ(st.st_ino, held.root_ino);
    EXPECT_EQ(held.root, (c.tree.root() / "c").string());
}

TEST(MachineEncoding, EnvironmentEntryCarriesTheCurrentMachine) {
    const std::string entry = dos::machine_env_entry();
    ASSERT_EQ(entry.rfind("DOSCON_MACHINE=", 0), 0u);
    dos::Machine m;
    ASSERT_TRUE(dos::decode_machine(entry.substr(15), &m));
    expect_same(m, dos::machine());
}

}  // namespace
