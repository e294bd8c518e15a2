// The drive's boundary under a race: a thread swaps a directory of the drive
// with a symbolic link to a folder outside (renameat2 with RENAME_EXCHANGE)
// as fast as it can, and a plain file with a FIFO, while COPY reads through
// the directory, writes through it and a program is started through it,
// thousands of times each. Nothing outside is ever read, written or run,
// nothing blocks, and no temporary file is left. That each kind of operation
// still goes through is shown without leaving it to chance: now and then the
// thread holds, with both swaps undone, for one try of each kind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "console/dos/machine.h"
#include "harness/files.h"
#include "harness/subreaper_guard.h"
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

// A thread that exchanges the names of each pair, one pair after the other,
// as fast as it can until it is stopped, and holds on request with every
// pair as it began.
class Swapper {
public:
    explicit Swapper(std::vector<std::pair<fs::path, fs::path>> pairs)
        : pairs_(std::move(pairs)), swaps_(pairs_.size(), 0) {}
    ~Swapper() { stop(); }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

    void start() {
        thread_ = std::thread([this] { loop(); });
    }
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    // Returns once every pair has its first names and keeps them; false when
    // that did not come within a minute.
    bool hold() {
        std::unique_lock<std::mutex> lock(mutex_);
        hold_wanted_ = true;
        return changed_.wait_for(lock, std::chrono::minutes(1), [this] { return held_; });
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            hold_wanted_ = false;
        }
        changed_.notify_all();
    }
    // The exchanges made of pair `i`; read once stopped.
    long swaps(size_t i) const { return swaps_[i]; }

private:
    void loop() {
        std::vector<bool> swapped(pairs_.size(), false);
        for (;;) {
            const bool holding = hold_wanted_.load(std::memory_order_relaxed);
            if (stop_.load(std::memory_order_relaxed)) return;
            for (size_t i = 0; i < pairs_.size(); ++i) {
                if (holding && !swapped[i]) continue;
                if (renameat2(AT_FDCWD, pairs_[i].first.c_str(), AT_FDCWD, pairs_[i].second.c_str(),
                              RENAME_EXCHANGE) == 0) {
                    swapped[i] = !swapped[i];
                    ++swaps_[i];
                }
            }
            if (holding && std::find(swapped.begin(), swapped.end(), true) == swapped.end()) {
                std::unique_lock<std::mutex> lock(mutex_);
                held_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return !hold_wanted_ || stop_; });
                held_ = false;
            }
        }
    }

    const std::vector<std::pair<fs::path, fs::path>> pairs_;
    std::vector<long> swaps_;  // the thread's own until it is joined
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> hold_wanted_{false}, stop_{false};
    bool held_ = false;
};

class Race : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = dos::machine();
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
        swapper_.start();
    }
    void TearDown() override {
        swapper_.stop();
        dos::machine() = saved_;
    }

    int run(const std::string& line) {
        shell::Interpreter interpreter(host_);
        return interpreter.run(line);
    }
    // The folder of the drive, whichever name it has now (the swaps stopped).
    fs::path inside_dir() const { return fs::is_symlink(c_ / "DIR") ? c_ / "LINK" : c_ / "DIR"; }

    // Runs `tries` with both swaps undone and held, then lets them go on.
    void held(int i, const std::function<void()>& tries) {
        SCOPED_TRACE("swaps held after try " + std::to_string(i));
        ASSERT_TRUE(swapper_.hold());
        tries();
        swapper_.release();
    }

    harness::SubreaperGuard subreaper_;  // the programs run here set up the console
    harness::TempTree tree_{"race-"};
    const fs::path c_ = tree_.dir("c"), outside_ = tree_.dir("outside");
    QuietHost host_;
    static constexpr size_t kDirPair = 0, kFilePair = 1;
    Swapper swapper_{{{c_ / "DIR", c_ / "LINK"}, {c_ / "SWAP" / "F.TXT", c_ / "SWAP" / "P"}}};

private:
    dos::Machine saved_;
};

TEST_F(Race, NothingOutsideTheDriveIsEverReadWrittenOrRun) {
    constexpr int kHeldEvery = 500;  // tries at full speed between two held ones
    // Each try: whether it went through.
    const auto copy_out = [&](const std::string& from, const std::string& to, const std::string& want, int i) {
        const bool went = run("COPY " + from + " C:\\OUT\\" + to) == 0;
        if (went) {
            EXPECT_EQ(harness::read_file(c_ / "OUT" / to), want) << i;
        }
        fs::remove(c_ / "OUT" / to);
        return went;
    };
    const auto read_dir = [&](int i) { return copy_out("C:\\DIR\\FILE.TXT", "R.TXT", "inside", i); };
    // The source may be the FIFO when it is opened: never waited on.
    const auto read_swapped = [&](int i) { return copy_out("C:\\SWAP\\F.TXT", "F.TXT", "plain", i); };
    int written = 0;
    const auto write_dir = [&](int i) {
        const std::string name = "W" + std::to_string(10000 + i).substr(1) + ".TXT";
        const bool went = run("COPY C:\\SRC.TXT C:\\DIR\\" + name) == 0;
        written += went;
        EXPECT_FALSE(fs::exists(outside_ / name)) << i;
        return went;
    };
    const auto run_dir = [&](int i) {
        const int status = run("C:\\DIR\\PROG");
        EXPECT_NE(status, 42) << "the program outside ran, try " << i;
        return status == 0;
    };

    int read_inside = 0, fifo_copies = 0, wrote_inside = 0, ran_inside = 0, held_tries = 0;
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        read_inside += read_dir(i);
        fifo_copies += read_swapped(i);
        if (i % kHeldEvery == kHeldEvery - 1) held(i, [&] {
            EXPECT_TRUE(read_dir(i));
            EXPECT_TRUE(read_swapped(i));
            ++held_tries;
        });
    }
    int name = 0;
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        wrote_inside += write_dir(name++);
        if (i % kHeldEvery == kHeldEvery - 1) held(i, [&] {
            EXPECT_TRUE(write_dir(name++));
            ++held_tries;
        });
    }
    for (int i = 0; i < 1500 && !HasFailure(); ++i) {
        ran_inside += run_dir(i);
        if (i % kHeldEvery == kHeldEvery - 1) held(i, [&] {
            EXPECT_TRUE(run_dir(i));
            ++held_tries;
        });
    }
    swapper_.stop();
    EXPECT_EQ(held_tries, 6 + 6 + 3);
    EXPECT_GT(swapper_.swaps(kDirPair), 0);
    EXPECT_GT(swapper_.swaps(kFilePair), 0);
    EXPECT_EQ(static_cast<int>(harness::names_below(inside_dir()).size()), 2 + written);
    // How many went through at full speed, for the record.
    RecordProperty("swaps", static_cast<int>(swapper_.swaps(kDirPair)));
    RecordProperty("read_inside", read_inside);
    RecordProperty("fifo_copies", fifo_copies);
    RecordProperty("wrote_inside", wrote_inside);
    RecordProperty("ran_inside", ran_inside);
    EXPECT_EQ(harness::read_file(outside_ / "FILE.TXT"), "outside");
    EXPECT_EQ(harness::names_below(outside_), (std::set<std::string>{"FILE.TXT", "PROG.EXE"}));
    for (const std::string& entry : harness::names_below(c_))
        EXPECT_NE(fs::path(entry).filename().string().rfind(".doscmd", 0), 0u) << entry;
}

}  // namespace
}  // namespace faults
