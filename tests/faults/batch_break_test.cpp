// A break stops a batch file that would run for ever: Ctrl-C typed at the
// terminal, a Ctrl-C that the checker reads while the batch file runs it,
// and SIGINT to doscmd without a terminal. The batch file's ECHO output
// shows while it runs, long before anything waits for a key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "disks.h"
#include "harness/case_name.h"
#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"

namespace faults {
namespace {

constexpr int kBreakStatus = 130;

struct EndlessBatch {
    const char* name;
    const char* text;   // C:\LOOP.BAT
    const char* shown;  // what its ECHO writes
};

void PrintTo(const EndlessBatch& b, std::ostream* os) { *os << b.name; }

const EndlessBatch kEndless[] = {
    {"goto_loop", "@ECHO OFF\r\nECHO BEFORE THE LOOP\r\n:TOP\r\nGOTO TOP\r\n", "BEFORE THE LOOP"},
    {"runs_itself", "@ECHO OFF\r\nECHO ONCE MORE\r\nC:\\LOOP\r\n", "ONCE MORE"},
};

class EndlessBatchTest : public ::testing::TestWithParam<EndlessBatch> {
protected:
    void SetUp() override { harness::write_file(disks_.c() / "LOOP.BAT", GetParam().text); }
    Disks disks_;
};

TEST_P(EndlessBatchTest, ShowsItsEchoAndCtrlCAtTheTerminalStopsIt) {
    harness::PtyOptions o;
    o.args = disks_.doscmd_args({"/C", "C:\\LOOP"});
    harness::Pty pty(harness::program_path("doscmd"), o);
    // Nothing waits for a key here: the line shows while the batch runs.
    ASSERT_TRUE(pty.wait_for_text(GetParam().shown)) << pty.screen_text();
    pty.send("\x03");
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), kBreakStatus);
    EXPECT_NE(pty.screen_text().find("^C"), std::string::npos) << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
}

// doscmd with standard input on /dev/null and standard output into a pipe.
class PipedDoscmd {
public:
    explicit PipedDoscmd(const std::vector<std::string>& args) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        std::vector<std::string> argv{harness::program_path("doscmd")};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = harness::start_in_background(argv, {}, out[1]);
        close(out[1]);
        if (pid_ < 0) {
            close(out[0]);
            throw std::runtime_error("fork failed");
        }
        out_ = out[0];
    }
    ~PipedDoscmd() {
        if (!ended_) {
            kill(pid_, SIGKILL);
            harness::wait_for_exit(pid_);
        }
        close(out_);
    }
    PipedDoscmd(const PipedDoscmd&) = delete;
    PipedDoscmd& operator=(const PipedDoscmd&) = delete;

    void signal(int sig) const { kill(pid_, sig); }
    // Reads standard output until `text` shows in it; false at the deadline.
    bool wait_for_output(const std::string& text) {
        return read_until([&] { return output_.find(text) != std::string::npos; });
    }
    // Reads to the end and reaps doscmd; false at the deadline.
    bool wait_exit() {
        if (!read_until([] { return false; })) return false;
        exit_code_ = harness::wait_for_exit(pid_);
        ended_ = true;
        return true;
    }
    int exit_code() const { return exit_code_; }
    const std::string& output() const { return output_; }

private:
    // Reads until `done` or the end of the output (true), or the deadline.
    template <typename Done>
    bool read_until(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(harness::Pty::kDeadlineMs);
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            const ssize_t got = read(out_, buf, sizeof buf);
            if (got <= 0) return true;
            output_.append(buf, static_cast<size_t>(got));
            // Only the end of a long output is kept, enough to find a text.
            if (output_.size() > 1 << 16) output_.erase(0, output_.size() - (1 << 15));
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool ended_ = false;
    int exit_code_ = -1;
    std::string output_;
};

TEST_P(EndlessBatchTest, SigintWithoutATerminalStopsIt) {
    PipedDoscmd doscmd(disks_.doscmd_args({"/C", "C:\\LOOP"}));
    ASSERT_TRUE(doscmd.wait_for_output(GetParam().shown)) << doscmd.output();
    doscmd.signal(SIGINT);
    ASSERT_TRUE(doscmd.wait_exit()) << doscmd.output();
    EXPECT_EQ(doscmd.exit_code(), kBreakStatus);
    const std::string& out = doscmd.output();
    EXPECT_EQ(out.substr(out.size() - 4), "^C\r\n") << out;
}

INSTANTIATE_TEST_SUITE_P(Batches, EndlessBatchTest, ::testing::ValuesIn(kEndless),
                         harness::CaseName());

// The checker in a batch loop: Ctrl-C ends the checker, as ever, and the
// batch file stops with it instead of starting the checker again.
TEST(BatchBreak, CtrlCInTheCheckerStopsTheBatchThatRunsIt) {
    Disks disks;
    harness::write_file(disks.c() / "AGAIN.BAT",
                        "@ECHO OFF\r\n:TOP\r\nA:\\DUEWATCH A:\\DUEWATCH.VNT A:\\CALENDAR.VNT /365\r\n"
                        "ECHO NEVER AFTER THE BREAK\r\nGOTO TOP\r\n");
    harness::PtyOptions o;
    o.args = disks.doscmd_args({"/C", "C:\\AGAIN"});
    harness::Pty pty(harness::program_path("doscmd"), o);
    ASSERT_TRUE(pty.wait_for_text("Press the Esc key to exit")) << pty.screen_text();
    pty.send("\x03");
    ASSERT_TRUE(pty.wait_exit()) << pty.screen_text();
    EXPECT_EQ(pty.exit_code(), kBreakStatus);
    EXPECT_EQ(pty.screen_text().find("NEVER AFTER THE BREAK"), std::string::npos) << pty.screen_text();
    harness::expect_terminal_handed_back(pty);
}

}  // namespace
}  // namespace faults
