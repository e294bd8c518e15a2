// The drive's boundary under a race: a thread swaps a directory of the drive
// with a symbolic link to a folder outside (renameat2 with RENAME_EXCHANGE)
// as fast as it can, and a plain file with a FIFO, while COPY reads through
// the directory, writes through it and a program is started through it,
// thousands of times each. Nothing outside is ever read, written or run,
// nothing blocks, and no temporary file is left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>

#include "console/dos/machine.h"
#include "harness/files.h"
#include "harness/temp_tree.h"
#include "shell/dos_host.h"
#include "shell/interpreter.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// doscmd's host without a screen: output is dropped and no break comes;
// programs are found and started as doscmd does.
class QuietHost : public shell::DosHost {
public:
    void write(std::string_view) override {}
    bool take_break() override { return false; }
};

class Race : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = dos::machine();
        c_ = tree_.dir("c");
        outside_ = tree_.dir("outside");
        tree_.write("c/DIR/FILE.TXT", "inside");
        tree_.write("outside/FILE.TXT", "outside");
        fs::copy_file("/bin/true", c_ / "DIR" / "PROG.EXE");
        // The program outside says so by its exit status.
        tree_.write("outside/PROG.EXE", "#!/bin/sh\nexit 42\n", fs::perms::owner_all);
        fs::create_directory_symlink(outside_, c_ / "LINK");
        tree_.write("c/SRC.TXT", "written");
        tree_.write("c/SWAP/F.TXT", "plain");
        ASSERT_EQ(mkfifo((c_ / "SWAP" / "P").c_str(), 0600), 0);
        fs::create_directory(c_ / "OUT");
        dos::Machine m;
        ASSERT_TRUE(dos::mount_drive(&m.drives[2], c_.string()));
        m.current = 2;
        dos::machine() = m;
        // A run of the outside program would be seen.
        tree_.write("c/CHECK.EXE", "#!/bin/sh\nexit 42\n", fs::perms::owner_all);
        ASSERT_EQ(run("C:\\CHECK"), 42);
        fs::remove(c_ / "CHECK.EXE");
        swapper_ = std::thread([this] {
            const std::string dir = (c_ / "DIR").string(), link = (c_ / "LINK").string();
            const std::string file = (c_ / "SWAP" / "F.TXT").string(), fifo = (c_ / "SWAP" / "P").string();
            while (!stop_) {
                if (renameat2(AT_FDCWD, dir.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) == 0) ++swaps_;
                renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, fifo.c_str(), RENAME_EXCHANGE);
            }
        });
    }
    void TearDown() override {
        stop_ = true;
        if (swapper_.joinable()) swapper_.join();
        dos::machine() = saved_;
    }

    int run(const std::string& line) {
        shell::Interpreter interpreter(host_);
        return interpreter.run(line);
    }
    // The folder of the drive, whichever name it has now (the swaps stopped).
    fs::path inside_dir() const { return fs::is_symlink(c_ / "DIR") ? c_ / "LINK" : c_ / "DIR"; }

    harness::TempTree tree_{"race-"};
    fs::path c_, outside_;
    QuietHost host_;
    std::atomic<bool> stop_{false};
    std::atomic<long> swaps_{0};
    std::thread swapper_;

private:
    dos::Machine saved_;
};

TEST_F(Race, NothingOutsideTheDriveIsEverReadWrittenOrRun) {
    int read_inside = 0, missed = 0, wrote_inside = 0, ran_inside = 0, fifo_copies = 0;
    for (int i = 0; i < 3000; ++i) {
        if (run("COPY C:\\DIR\\FILE.TXT C:\\OUT\\R.TXT") == 0) {
            ASSERT_EQ(harness::read_file(c_ / "OUT" / "R.TXT"), "inside") << i;
            ++read_inside;
        } else {
            ++missed;
        }
        fs::remove(c_ / "OUT" / "R.TXT");
        // The source may be the FIFO when it is opened: never waited on.
        if (run("COPY C:\\SWAP\\F.TXT C:\\OUT\\F.TXT") == 0) {
            ASSERT_EQ(harness::read_file(c_ / "OUT" / "F.TXT"), "plain") << i;
            ++fifo_copies;
        }
        fs::remove(c_ / "OUT" / "F.TXT");
    }
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "W" + std::to_string(10000 + i).substr(1) + ".TXT";
        if (run("COPY C:\\SRC.TXT C:\\DIR\\" + name) == 0) ++wrote_inside;
        ASSERT_FALSE(fs::exists(outside_ / name)) << i;
    }
    for (int i = 0; i < 1500; ++i) {
        const int status = run("C:\\DIR\\PROG");
        ASSERT_NE(status, 42) << "the program outside ran, try " << i;
        if (status == 0) ++ran_inside;
    }
    stop_ = true;
    swapper_.join();
    EXPECT_GT(swaps_.load(), 0);
    EXPECT_EQ(static_cast<int>(harness::names_below(inside_dir()).size()), 2 + wrote_inside);
    RecordProperty("swaps", static_cast<int>(swaps_.load()));
    RecordProperty("read_inside", read_inside);
    RecordProperty("missed", missed);
    RecordProperty("wrote_inside", wrote_inside);
    RecordProperty("ran_inside", ran_inside);
    RecordProperty("fifo_copies", fifo_copies);
    // Each kind of operation also went through while the swaps ran.
    EXPECT_GT(read_inside, 0);
    EXPECT_GT(wrote_inside, 0);
    EXPECT_GT(ran_inside, 0);
    EXPECT_GT(fifo_copies, 0);
    EXPECT_EQ(harness::read_file(outside_ / "FILE.TXT"), "outside");
    EXPECT_EQ(harness::names_below(outside_), (std::set<std::string>{"FILE.TXT", "PROG.EXE"}));
    for (const std::string& name : harness::names_below(c_))
        EXPECT_NE(fs::path(name).filename().string().rfind(".doscmd", 0), 0u) << name;
}

}  // namespace
}  // namespace faults
