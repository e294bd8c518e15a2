// vnt import on hostile and very long calendars (vnt/hostile_calendars.h:
// time zones whose rules recur every second, minute, hour or day from the
// year 1, which libical alone would expand without end, texts of 20 MB,
// tens of thousands of changed, added and excluded occurrences) ends within
// a generous time and memory. The bounds only guard against the
// order-of-magnitude faults these inputs once caused (minutes, hundreds of
// megabytes and growing); the benchmarks measure the speed on the same
// calendars.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"
#include "vnt/hostile_calendars.h"

namespace {

constexpr int kSeconds = 30;
constexpr long kMegabytes = 1500;

struct Cost {
    bool ended = false;
    int status = -1;
    long max_rss_kb = 0;
};

// Runs the program to its end, or kills it at the deadline.
Cost run_bounded(const std::vector<std::string>& args) {
    Cost c;
    const pid_t pid = harness::start_in_background(args, {{"TZ", "Europe/Berlin"}});
    if (pid < 0) return c;
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd p{pidfd, POLLIN, 0};
    c.ended = pidfd >= 0 && poll(&p, 1, kSeconds * 1000) == 1;
    if (!c.ended) kill(pid, SIGKILL);
    if (pidfd >= 0) close(pidfd);
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) == pid) {
        c.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        c.max_rss_kb = ru.ru_maxrss;
    }
    return c;
}

TEST(VntBounds, HostileZonesAndLongCalendarsEndSoon) {
    ASSERT_FALSE(vnt::hostile_calendars().empty());
    for (const vnt::HostileCalendar& c : vnt::hostile_calendars()) {
        const harness::TempTree dir("vnt-bounds-");
        dir.write("in.ics", c.make());
        const Cost cost = run_bounded({harness::program_path("vnt"), "import", "--from", "2026-01-01", "-o",
                                       (dir.root() / "out.vnt").string(), (dir.root() / "in.ics").string()});
        EXPECT_TRUE(cost.ended) << c.what << ": still running after " << kSeconds << " s";
        EXPECT_EQ(cost.status, 0) << c.what;
        EXPECT_LT(cost.max_rss_kb, kMegabytes * 1024) << c.what;
        const std::string out = cost.status == 0 ? harness::read_file(dir.root() / "out.vnt") : "";
        EXPECT_EQ(out.rfind("WATCHDUE data file\r\n", 0), 0u) << c.what;
    }
}

}  // namespace
