// The rules of every file vnt writes (add, export -o, import -o): links are
// followed as the kernel follows them, fs.protected_symlinks included, and a
// file that an editor would warn about is refused with a message, status 1
// and nothing changed. Run as a user and a stranger (nobody and a scratch
// uid), since root may write any file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "harness/case_name.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUser = 65534;     // nobody: the user who runs vnt
constexpr uid_t kStranger = 65533;  // a second local user, with no name

// fs.protected_symlinks set for the test and put back after it.
class ProtectedSymlinks {
public:
    explicit ProtectedSymlinks(int value) {
        std::ifstream in(kPath);
        if (!(in >> old_)) return;
        std::ofstream out(kPath);
        set_ = static_cast<bool>(out << value << '\n') && static_cast<bool>(out.flush());
        std::ifstream check(kPath);
        int now = -1;
        set_ = set_ && (check >> now) && now == value;
    }
    ~ProtectedSymlinks() {
        if (set_) std::ofstream(kPath) << old_ << '\n';
    }
    ProtectedSymlinks(const ProtectedSymlinks&) = delete;
    ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;
    bool set() const { return set_; }

private:
    static constexpr const char* kPath = "/proc/sys/fs/protected_symlinks";
    int old_ = 0;
    bool set_ = false;
};

// Every entry below a folder: a file's bytes, a link's text, a folder.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const std::string& name : harness::names_below(root)) {
        const fs::path p = root / name;
        struct stat st {};
        ::lstat(p.c_str(), &st);
        std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " ";
        if (S_ISLNK(st.st_mode))
            what += fs::read_symlink(p).string();
        else if (S_ISREG(st.st_mode))
            what += harness::read_file(p);
        out[name] = what;
    }
    return out;
}

void own(const fs::path& p, uid_t uid) { ASSERT_EQ(::lchown(p.c_str(), uid, uid), 0) << p; }

// The user's folders, as a second local user finds them:
//   home/     the user's own, mode 0700, with .bashrc and a.vnt
//   shared/   a shared temporary folder, mode 1777 (sticky)
//   open/     a folder anyone may write in, mode 0777, not sticky
struct Folders : Scratch {
    Folders() {
        ::chmod(root().c_str(), 0755);
        write("home/.bashrc", "the user's shell start\n");
        write("home/a.vnt", vnt_file({{"Dentist", "", 3, 14, 0}}));
        for (const char* f : {"home", "home/.bashrc", "home/a.vnt"}) own(root() / f, kUser);
        ::chmod((root() / "home").c_str(), 0700);
        fs::create_directory(root() / "shared");
        ::chmod((root() / "shared").c_str(), 01777);
        fs::create_directory(root() / "open");
        ::chmod((root() / "open").c_str(), 0777);
    }
    // A link made by `uid`.
    void link(const std::string& where, const fs::path& to, uid_t uid) const {
        fs::create_symlink(to, root() / where);
        own(root() / where, uid);
    }
};

// vnt as `uid`, in `cwd`.
Outcome vnt_as(uid_t uid, const std::vector<std::string>& args, const std::string& cwd) {
    std::vector<std::string> all = {"--reuid=" + std::to_string(uid), "--regid=" + std::to_string(uid),
                                    "--clear-groups", harness::program_path("vnt")};
    all.insert(all.end(), args.begin(), args.end());
    return run_program("/usr/bin/setpriv", all, cwd);
}

const std::vector<std::string> kAdd = {"add", "--name", "Anna", "--date", "6/2"};

std::vector<std::string> add_to(const std::string& file) {
    std::vector<std::string> a = kAdd;
    a.insert(a.begin() + 1, file);
    return a;
}

struct Rule {
    const char* name;
    std::function<void(Folders&)> set_up;
    uid_t uid;
    std::string cwd;                 // below the scratch folder
    std::vector<std::string> args;
    std::string err;                 // what vnt says
    bool unprotected = false;        // with fs.protected_symlinks off
};

void PrintTo(const Rule& r, std::ostream* os) { *os << r.name; }

const std::string kHome = "home";

class Refused : public ::testing::TestWithParam<Rule> {};

TEST_P(Refused, SaysWhyAndChangesNothing) {
    const Rule& r = GetParam();
    // With the protection on, the kernel refuses a stranger's link by
    // itself; with it off, the refusal is vnt's own.
    std::optional<ProtectedSymlinks> off;
    if (r.unprotected) {
        off.emplace(0);
        if (!off->set()) GTEST_SKIP() << "fs.protected_symlinks cannot be set here";
    }
    Folders f;
    r.set_up(f);
    const auto before = snapshot(f.root());
    const Outcome out = vnt_as(r.uid, r.args, (f.root() / r.cwd).string());
    EXPECT_EQ(out.status, 1) << out.err;
    EXPECT_EQ(out.err, r.err);
    EXPECT_EQ(snapshot(f.root()), before);
}

INSTANTIATE_TEST_SUITE_P(Rules, Refused, ::testing::Values(
    Rule{"dangling_link", [](Folders& f) { f.link("home/new.vnt", "missing.vnt", kUser); },
         kUser, kHome, add_to("new.vnt"), "vnt: new.vnt: a link to a missing file\n"},
    // Planted in the shared folder, pointing into the user's own folder.
    Rule{"strangers_dangling_link",
         [](Folders& f) { f.link("shared/new.vnt", f.root() / "home/made.vnt", kStranger); },
         kUser, "shared", add_to("new.vnt"), "vnt: new.vnt: a link to a missing file\n", true},
    Rule{"read_only", [](Folders& f) { ::chmod((f.root() / "home/a.vnt").c_str(), 0444); },
         kUser, kHome, add_to("a.vnt"), "vnt: a.vnt: you may not write to it (mode 0444)\n"},
    Rule{"another_owner", [](Folders& f) {
             f.write("open/theirs.vnt", vnt_file({{"Theirs", "", 1, 1, 0}}));
             own(f.root() / "open/theirs.vnt", kStranger);
             ::chmod((f.root() / "open/theirs.vnt").c_str(), 0666);
         },
         kUser, "open", add_to("theirs.vnt"),
         "vnt: theirs.vnt: owned by another user (uid 65533); replacing it would make it yours\n"},
    // Root may write anything, but replacing a user's file would make it root's.
    Rule{"another_owner_for_root", [](Folders&) {}, 0, kHome, add_to("a.vnt"),
         "vnt: a.vnt: owned by another user (nobody); replacing it would make it yours\n"},
    Rule{"fifo", [](Folders& f) {
             ASSERT_EQ(::mkfifo((f.root() / "home/pipe.vnt").c_str(), 0600), 0);
             own(f.root() / "home/pipe.vnt", kUser);
         },
         kUser, kHome, add_to("pipe.vnt"), "vnt: pipe.vnt: not a regular file (a FIFO)\n"},
    Rule{"fifo_as_output", [](Folders& f) {
             ASSERT_EQ(::mkfifo((f.root() / "home/pipe.ics").c_str(), 0600), 0);
             own(f.root() / "home/pipe.ics", kUser);
         },
         kUser, kHome, {"export", "-o", "pipe.ics", "a.vnt"}, "vnt: pipe.ics: not a regular file (a FIFO)\n"},
    Rule{"device", [](Folders&) {}, kUser, kHome, {"export", "-o", "/dev/null", "a.vnt"},
         "vnt: /dev/null: not a regular file (a character device)\n"},
    Rule{"hard_links", [](Folders& f) { fs::create_hard_link(f.root() / "home/a.vnt", f.root() / "home/b.vnt"); },
         kUser, kHome, add_to("a.vnt"), "vnt: a.vnt: it has 2 hard links; replacing it would split the links\n"},
    Rule{"import_over_hard_links", [](Folders& f) {
             fs::create_hard_link(f.root() / "home/a.vnt", f.root() / "home/b.vnt");
             f.write("home/in.ics", harness::read_file(calendar_path("google.ics")));
             own(f.root() / "home/in.ics", kUser);
         },
         kUser, kHome, {"import", "-o", "a.vnt", "in.ics"},
         "vnt: a.vnt: it has 2 hard links; replacing it would split the links\n"}),
    harness::CaseName());

// A stranger's link in the shared folder to the user's .bashrc: with the
// protection on, the kernel refuses to follow it and nothing is written;
// with it off the kernel follows it as it does for cp, and the user's own
// file is replaced in its own folder, the link left as it was.
TEST(StrangersLink, IsFollowedOnlyWhereTheKernelFollowsIt) {
    for (const int protect : {1, 0}) {
        SCOPED_TRACE(protect ? "protected_symlinks=1" : "protected_symlinks=0");
        ProtectedSymlinks setting(protect);
        if (!setting.set()) GTEST_SKIP() << "fs.protected_symlinks cannot be set here";
        Folders f;
        f.link("shared/imported.ics", f.root() / "home/.bashrc", kStranger);
        const auto before = snapshot(f.root());
        const Outcome out = vnt_as(kUser, {"export", "--date", "2026-12-22", "-o", "../shared/imported.ics", "a.vnt"},
                                   (f.root() / "home").string());
        if (protect) {
            EXPECT_EQ(out.status, 1);
            EXPECT_EQ(out.err, "vnt: ../shared/imported.ics: Permission denied\n");
            EXPECT_EQ(snapshot(f.root()), before);
        } else {
            EXPECT_EQ(out.status, 0) << out.err;
            EXPECT_EQ(fs::read_symlink(f.root() / "shared/imported.ics"), f.root() / "home/.bashrc");
            EXPECT_TRUE(harness::read_file(f.root() / "home/.bashrc").starts_with("BEGIN:VCALENDAR"));
            EXPECT_EQ(harness::names_in(f.root() / "home"), (std::set<std::string>{".bashrc", "a.vnt"}));
            EXPECT_EQ(harness::names_in(f.root() / "shared"), std::set<std::string>{"imported.ics"});
        }
    }
}

// The user's own link to a file in another folder: that file is replaced
// where it is, its mode kept, and the link stays a link.
TEST(OwnLink, ReplacesTheFileInTheFolderItIsIn) {
    Folders f;
    f.link("home/cal.vnt", f.root() / "home/sub/real.vnt", kUser);
    f.write("home/sub/real.vnt", vnt_file({{"Dentist", "", 3, 14, 0}}));
    own(f.root() / "home/sub", kUser);
    own(f.root() / "home/sub/real.vnt", kUser);
    ::chmod((f.root() / "home/sub/real.vnt").c_str(), 0640);
    const Outcome out = vnt_as(kUser, add_to("cal.vnt"), (f.root() / "home").string());
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_TRUE(fs::is_symlink(f.root() / "home/cal.vnt"));
    EXPECT_NE(harness::read_file(f.root() / "home/sub/real.vnt").find("Anna\r\n"), std::string::npos);
    EXPECT_EQ(fs::status(f.root() / "home/sub/real.vnt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(harness::names_in(f.root() / "home/sub"), std::set<std::string>{"real.vnt"});
}

}  // namespace
}  // namespace vnt_test
