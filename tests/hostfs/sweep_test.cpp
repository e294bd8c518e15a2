// What a SIGKILL left in a folder (a hidden file of a writer that is gone)
// is removed by the next program of ours that writes there; everything else
// of that shape stays: a writer that may still run, one of another process
// id namespace, a stranger's file, one with a second name, no plain file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "harness/case_name.h"
#include "harness/files.h"
#include "harness/temp_tree.h"
#include "hostfs/new_file.h"
#include "hostfs/sweep.h"
#include "hostfs/temp_names.h"

namespace hostfs_test {
namespace {

namespace fs = std::filesystem;

// A child of this test that tells who it is, then runs until told to end.
class Child {
public:
    Child() {
        int p[2];
        EXPECT_EQ(::pipe(p), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            const hostfs::Writer& me = hostfs::this_writer();
            (void)!::write(p[1], &me, sizeof me);
            ::pause();
            ::_exit(0);
        }
        ::close(p[1]);
        EXPECT_EQ(::read(p[0], &writer_, sizeof writer_), static_cast<ssize_t>(sizeof writer_));
        ::close(p[0]);
        EXPECT_EQ(writer_.pid, pid_);
    }
    ~Child() { end(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Ends and reaps it: its id names no process now (until the id comes
    // round again, which the start time then tells).
    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const hostfs::Writer& writer() const { return writer_; }

private:
    pid_t pid_ = -1;
    hostfs::Writer writer_;
};

hostfs::Writer ended_writer() {
    Child c;
    c.end();
    return c.writer();
}

// A writer that runs until the test program ends.
const hostfs::Writer& running_writer() {
    static Child child;
    return child.writer();
}

hostfs::SharedDir dir_of(const fs::path& dir) {
    return std::make_shared<const hostfs::Fd>(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

struct Leftover {
    const char* name;
    std::function<std::string(const harness::TempTree&)> make;  // makes it; its name
    bool removed;
};

void PrintTo(const Leftover& l, std::ostream* os) { *os << l.name; }

std::string file_of(const harness::TempTree& t, const hostfs::Writer& w) {
    const std::string name = hostfs::temp_name(w, "aB3xY9");
    t.write(name, "a whole new file");
    return name;
}

const Leftover kLeftovers[] = {
    {"writer_ended", [](const auto& t) { return file_of(t, ended_writer()); }, true},
    {"this_process", [](const auto& t) { return file_of(t, hostfs::this_writer()); }, false},
    {"writer_running", [](const auto& t) { return file_of(t, running_writer()); }, false},
    {"writer_running_start_unknown",
     [](const auto& t) {
         hostfs::Writer w = running_writer();
         w.start = 0;
         return file_of(t, w);
     },
     false},
    // The process id came round again: a process of that id runs, started
    // at another time.
    {"id_reused",
     [](const auto& t) {
         hostfs::Writer w = running_writer();
         w.start -= 1;
         return file_of(t, w);
     },
     true},
    {"own_id_reused",
     [](const auto& t) {
         hostfs::Writer w = hostfs::this_writer();
         w.start -= 1;
         return file_of(t, w);
     },
     true},
    {"earlier_boot",
     [](const auto& t) {
         hostfs::Writer w = hostfs::this_writer();
         w.boot ^= 1;
         return file_of(t, w);
     },
     true},
    // Its process id means nothing here.
    {"other_namespace",
     [](const auto& t) {
         hostfs::Writer w = ended_writer();
         w.ns += 1;
         return file_of(t, w);
     },
     false},
    {"strangers_file",
     [](const auto& t) {
         const std::string name = file_of(t, ended_writer());
         EXPECT_EQ(::chown((t.root() / name).c_str(), 65533, 65533), 0);
         return name;
     },
     false},
    {"second_name",
     [](const auto& t) {
         const std::string name = file_of(t, ended_writer());
         fs::create_hard_link(t.root() / name, t.root() / "kept.txt");
         return name;
     },
     false},
    {"a_link",
     [](const auto& t) {
         const std::string name = hostfs::temp_name(ended_writer(), "aB3xY9");
         t.write("kept.txt", "the link's target");
         fs::create_symlink("kept.txt", t.root() / name);
         return name;
     },
     false},
    {"a_folder",
     [](const auto& t) {
         const std::string name = hostfs::temp_name(ended_writer(), "aB3xY9");
         t.dir(name);
         return name;
     },
     false},
    {"another_shape",
     [](const auto& t) {
         const std::string name = hostfs::temp_name(ended_writer(), "aB3xY9") + "x";
         t.write(name, "not ours");
         return name;
     },
     false},
};

class Sweep : public ::testing::TestWithParam<Leftover> {};

TEST_P(Sweep, RemovesOnlyWhatAWriterThatIsGoneLeft) {
    const Leftover& l = GetParam();
    harness::TempTree t("sweep-");
    const std::string name = l.make(t);
    ASSERT_TRUE(hostfs::writer_of(name) || std::string(l.name) == "another_shape") << name;
    const std::set<std::string> before = harness::names_in(t.root());
    const hostfs::SharedDir dir = dir_of(t.root());
    EXPECT_EQ(hostfs::sweep(dir->get()), l.removed ? 1 : 0);
    std::set<std::string> expected = before;
    if (l.removed) expected.erase(name);
    EXPECT_EQ(harness::names_in(t.root()), expected);
}

INSTANTIATE_TEST_SUITE_P(Leftovers, Sweep, ::testing::ValuesIn(kLeftovers),
                         harness::CaseName());

TEST(TempNames, SayWhoWroteThem) {
    char name[hostfs::kTempNameSize];
    hostfs::make_temp_name(name);
    const std::optional<hostfs::Writer> w = hostfs::writer_of(name);
    ASSERT_TRUE(w) << name;
    EXPECT_EQ(name[0], '.');
    EXPECT_EQ(w->pid, ::getpid());
    EXPECT_EQ(w->start, hostfs::this_writer().start);
    EXPECT_NE(w->start, 0u);  // /proc is there in the tests
    EXPECT_EQ(w->ns, hostfs::this_writer().ns);
    EXPECT_EQ(w->boot, hostfs::this_writer().boot);
    EXPECT_FALSE(hostfs::writer_gone(*w));
    char other[hostfs::kTempNameSize];
    hostfs::make_temp_name(other);
    EXPECT_STRNE(name, other);
    for (const char* bad : {".writing-", ".writing-0-1-2-00000000-abcdef", ".writing--1-1-2-00000000-abcdef",
                            ".writing-1-1-2-0000000g-abcdef", ".writing-1-1-2-00000000-abc", "writing-1-1-2-0-abcdef"})
        EXPECT_FALSE(hostfs::writer_of(bad)) << bad;
}

// A writer in a process id namespace of its own (as a process tree may be
// put) names itself by the id that /proc gives it, so that a program outside
// that namespace judges it rightly: running, then gone.
TEST(TempNames, AWriterInANamespaceOfItsOwnIsJudgedRightlyFromOutside) {
    int who[2], id[2], go[2];
    ASSERT_EQ(::pipe(who), 0);
    ASSERT_EQ(::pipe(id), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int fd : {who[0], id[0], go[1]}) ::close(fd);
        if (::unshare(CLONE_NEWPID) != 0) ::_exit(3);
        const pid_t inner = ::fork();  // process 1 of the new namespace
        if (inner == 0) {
            ::close(id[1]);
            const hostfs::Writer& me = hostfs::this_writer();
            (void)!::write(who[1], &me, sizeof me);
            char c;
            (void)!::read(go[0], &c, 1);
            ::_exit(::getpid() == 1 ? 0 : 4);
        }
        for (const int fd : {who[1], go[0]}) ::close(fd);
        (void)!::write(id[1], &inner, sizeof inner);
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 5);
    }
    for (const int fd : {who[1], id[1], go[0]}) ::close(fd);
    pid_t inner = 0;
    if (::read(id[0], &inner, sizeof inner) != static_cast<ssize_t>(sizeof inner)) {
        ::waitpid(child, nullptr, 0);
        GTEST_SKIP() << "no process id namespace of its own to be had here";
    }
    hostfs::Writer w;
    ASSERT_EQ(::read(who[0], &w, sizeof w), static_cast<ssize_t>(sizeof w));
    EXPECT_EQ(w.pid, inner);
    EXPECT_EQ(w.ns, hostfs::this_writer().ns);
    EXPECT_FALSE(hostfs::writer_gone(w));
    ::close(go[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(hostfs::writer_gone(w));
    ::close(who[0]);
    ::close(id[0]);
}

// The first new file in a folder sweeps it; what is written there later in
// the same program is not looked at again.
TEST(NewFileSweep, TheFirstNewFileInAFolderRemovesWhatAKillLeft) {
    harness::TempTree t("sweep-");
    const std::string left = file_of(t, ended_writer());
    int error = 0;
    std::optional<hostfs::NewFile> f = hostfs::NewFile::create(dir_of(t.root()), "NEW.TXT", 0644, &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(harness::names_in(t.root()), std::set<std::string>{});
    EXPECT_EQ(f->commit(false), 0);
    const std::string again = file_of(t, ended_writer());
    f = hostfs::NewFile::create(dir_of(t.root()), "NEW.TXT", 0644, &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->commit(false), 0);
    EXPECT_EQ(harness::names_in(t.root()), (std::set<std::string>{"NEW.TXT", again}));
}

}  // namespace
}  // namespace hostfs_test
