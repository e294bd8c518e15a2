// vnt import on hostile and very long calendars ends within a generous time
// and memory: time zones whose rules recur every second, minute or hour
// from the year 1 (which libical alone would expand without end), a text of
// 20 MB, 20,000 changed occurrences, 60,000 added and 60,000 excluded
// dates. The bounds only guard against the order-of-magnitude faults these
// inputs once caused (minutes, hundreds of megabytes and growing); the
// benchmarks measure the speed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"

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

std::string calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string hostile_zone(const char* frequency) {
    return calendar(std::string("BEGIN:VTIMEZONE\r\nTZID:Bad\r\nBEGIN:STANDARD\r\nDTSTART:00010101T000000\r\nRRULE:FREQ=") +
                    frequency +
                    "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                    "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Bad:20260301T090000\r\nSUMMARY:Z\r\nEND:VEVENT\r\n");
}

std::string day(int n) {  // YYYYMMDD of 1 January 2026 and n days
    using namespace std::chrono;
    const year_month_day d{sys_days(year(2026) / January / 1) + days(n)};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

std::string long_text() {
    return calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260301\r\nSUMMARY:" + std::string(20'000'000, 'x') +
                    "\r\nEND:VEVENT\r\n");
}

std::string long_folded_text() {
    std::string folded;
    for (int i = 0; i < 20'000'000 / 74; ++i) folded += std::string(74, 'y') + "\r\n ";
    return calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260301\r\nSUMMARY:s\r\nDESCRIPTION:" + folded +
                    "end\r\nEND:VEVENT\r\n");
}

std::string many_overrides() {
    std::string body = "BEGIN:VEVENT\r\nUID:m\r\nDTSTART;TZID=Europe/Berlin:20260101T090000\r\nRRULE:FREQ=DAILY\r\n"
                       "SUMMARY:Daily\r\nEND:VEVENT\r\n";
    for (int i = 0; i < 20000; ++i)
        body += "BEGIN:VEVENT\r\nUID:m\r\nRECURRENCE-ID;TZID=Europe/Berlin:" + day(i % 365) +
                "T090000\r\nDTSTART;TZID=Europe/Berlin:" + day(i % 365) + "T100000\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n";
    return calendar(body);
}

std::string many_dates() {
    std::string body = "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20260101T090000Z\r\nRRULE:FREQ=HOURLY\r\nSUMMARY:R\r\n";
    char buf[64];
    for (int i = 0; i < 60000; ++i) {
        std::snprintf(buf, sizeof buf, "RDATE:%sT%02d%02d%02dZ\r\n", day(i % 365).c_str(), 3, i / 60 % 60, i % 60);
        body += buf;
        std::snprintf(buf, sizeof buf, "EXDATE:%sT%02d0000Z\r\n", day(i % 365).c_str(), i / 365 % 24);
        body += buf;
    }
    return calendar(body + "END:VEVENT\r\n");
}

TEST(VntBounds, HostileZonesAndLongCalendarsEndSoon) {
    const struct {
        const char* what;
        std::string ics;
    } cases[] = {
        {"a zone rule of every second from the year 1", hostile_zone("SECONDLY")},
        {"a zone rule of every minute from the year 1", hostile_zone("MINUTELY")},
        {"a zone rule of every hour from the year 1", hostile_zone("HOURLY")},
        {"a daily zone rule from the year 1", hostile_zone("DAILY")},
        {"a summary of 20 MB", long_text()},
        {"a description of 20 MB in folded lines", long_folded_text()},
        {"20,000 changed occurrences", many_overrides()},
        {"60,000 added and 60,000 excluded dates", many_dates()},
    };
    for (const auto& c : cases) {
        const harness::TempTree dir("vnt-bounds-");
        dir.write("in.ics", c.ics);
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
