// New files put in place when complete: nothing of them in the directory
// before the commit, the old file or the whole new one after it, and a named
// temporary (where unnamed files are not to be had) removed by every
// catchable ending.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "hostfs/new_file.h"
#include "console/signals.h"
#include "dos_fixture.h"

namespace dos_test {
namespace {

using NewFiles = DosMachine;

hostfs::SharedDir dir_of(const fs::path& dir) {
    return std::make_shared<const hostfs::Fd>(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

using Maker = std::optional<hostfs::NewFile> (*)(hostfs::SharedDir, std::string, mode_t, int*);

void write_text(const hostfs::NewFile& f, const std::string& text) {
    ASSERT_EQ(::write(f.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST_F(NewFiles, TakeTheirNameOnlyWhenCommitted) {
    for (const Maker make : {&hostfs::NewFile::create, &hostfs::NewFile::create_named}) {
        SCOPED_TRACE(make == &hostfs::NewFile::create ? "unnamed" : "named");
        fs::remove_all(c_ / "OUT");
        fs::create_directory(c_ / "OUT");
        write_file(c_ / "OUT" / "OLD.TXT", "old");
        int error = 0;
        std::optional<hostfs::NewFile> f = make(dir_of(c_ / "OUT"), "NEW.TXT", 0640, &error);
        ASSERT_TRUE(f) << error;
        write_text(*f, "new");
        EXPECT_EQ(harness::names_in(c_ / "OUT").count("NEW.TXT"), 0u);
        EXPECT_EQ(f->commit(false), 0);
        EXPECT_EQ(read_file(c_ / "OUT" / "NEW.TXT"), "new");
        EXPECT_EQ(fs::status(c_ / "OUT" / "NEW.TXT").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

        f = make(dir_of(c_ / "OUT"), "OLD.TXT", 0600, &error);
        ASSERT_TRUE(f);
        write_text(*f, "replaced");
        EXPECT_EQ(read_file(c_ / "OUT" / "OLD.TXT"), "old");
        EXPECT_EQ(f->commit(true), 0);
        EXPECT_EQ(read_file(c_ / "OUT" / "OLD.TXT"), "replaced");

        // Without replacing, an entry of the name stays.
        f = make(dir_of(c_ / "OUT"), "OLD.TXT", 0600, &error);
        ASSERT_TRUE(f);
        write_text(*f, "refused");
        EXPECT_EQ(f->commit(true, false), EEXIST);
        EXPECT_EQ(read_file(c_ / "OUT" / "OLD.TXT"), "replaced");

        f = make(dir_of(c_ / "OUT"), "OLD.TXT", 0600, &error);
        ASSERT_TRUE(f);
        write_text(*f, "dropped");
        f.reset();
        EXPECT_EQ(read_file(c_ / "OUT" / "OLD.TXT"), "replaced");
        EXPECT_EQ(harness::names_in(c_ / "OUT"), (std::set<std::string>{"NEW.TXT", "OLD.TXT"}));

        // Never over a directory: nothing changes.
        fs::create_directory(c_ / "OUT" / "SUB");
        f = make(dir_of(c_ / "OUT"), "SUB", 0600, &error);
        ASSERT_TRUE(f);
        EXPECT_NE(f->commit(false), 0);
        EXPECT_EQ(harness::names_in(c_ / "OUT"), (std::set<std::string>{"NEW.TXT", "OLD.TXT", "SUB"}));
    }
}

// Runs `body` in a child process; its exit code, or 128 + the signal.
int in_child(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(NewFiles, ANamedTemporaryGoesWithEveryCatchableEnding) {
    const auto half_written = [this] {
        int error = 0;
        static std::optional<hostfs::NewFile> f;  // outlives the body, as at a sudden end
        f = hostfs::NewFile::create_named(dir_of(c_), "TARGET.TXT", 0644, &error);
        if (!f) _exit(10);
        write_text(*f, "half");
        if (harness::names_in(c_).size() != 1) _exit(11);  // the temporary is there
    };
    EXPECT_EQ(in_child([&] {
                  con::install_signal_handlers();
                  half_written();
                  raise(SIGTERM);
              }),
              128 + SIGTERM);
    EXPECT_EQ(harness::names_in(c_), std::set<std::string>{});
    EXPECT_EQ(in_child([&] {
                  half_written();
                  std::exit(3);
              }),
              3);
    EXPECT_EQ(harness::names_in(c_), std::set<std::string>{});
}

}  // namespace
}  // namespace dos_test
