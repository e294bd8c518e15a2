// vnt notify against a real session bus (dbus-run-session) with Debian's
// python3-dbusmock notification daemon, which records every Notify call:
// what is sent, once a day, the state kept between runs, damaged state, no
// bus and no service, the dry run and the list of files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/files.h"
#include "harness/headless.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

struct Call {
    std::string app, icon, summary, body;
    int urgency = -1;  // 0 low, 1 normal, 2 critical
    bool operator==(const Call&) const = default;
};

void PrintTo(const Call& c, std::ostream* os) {
    *os << "{" << c.app << ", " << c.icon << ", \"" << c.summary << "\", \"" << c.body << "\", "
        << c.urgency << "}";
}

std::string unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

std::vector<Call> parse_calls(const std::string& text) {
    std::vector<Call> calls;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        std::vector<std::string> f;
        std::size_t at = pos;
        for (std::size_t tab; (tab = text.find('\t', at)) < end; at = tab + 1) f.push_back(text.substr(at, tab - at));
        f.push_back(text.substr(at, end - at));
        pos = end + 1;
        if (f.size() != 5) throw std::runtime_error("a call line of the mock that does not parse: " + text);
        calls.push_back({unescaped(f[0]), unescaped(f[1]), unescaped(f[2]), unescaped(f[3]), std::stoi(f[4])});
    }
    return calls;
}

struct BusRun {
    int status = -1;
    std::string out, err;
    std::vector<Call> calls;
};

enum class Bus { kWithService, kWithoutService, kNone };

// A home of its own for each test: the state and configuration folders are
// its XDG_STATE_HOME and XDG_CONFIG_HOME, no display, and no bus but the
// one a run is given.
class Notify : public ::testing::Test {
protected:
    std::string home() const { return dir_.path("home"); }
    std::string state_file() const { return dir_.path("state/duewatch/notified"); }

    BusRun notify(std::vector<std::string> args, Bus bus = Bus::kWithService, const std::string& caps = "") {
        const harness::TempTree io("vnt-notify-");
        std::vector<std::string> all = {"-u", "DBUS_SESSION_BUS_ADDRESS", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                        "HOME=" + home(), "XDG_STATE_HOME=" + dir_.path("state"),
                                        "XDG_CONFIG_HOME=" + dir_.path("config"),
                                        "XDG_RUNTIME_DIR=" + dir_.path("runtime")};
        if (bus != Bus::kNone) {
            all.insert(all.end(), {"dbus-run-session", "--config-file=" + std::string(TESTS_DIR) + "/vnt/notify_bus.conf",
                                   "--", TEST_PYTHON, std::string(TESTS_DIR) + "/vnt/notify_bus.py"});
            if (bus == Bus::kWithoutService) all.push_back("--no-service");
            if (!caps.empty()) all.insert(all.end(), {"--caps", caps});
            all.push_back(io.root().string());
        }
        all.insert(all.end(), {harness::program_path("vnt"), "notify"});
        all.insert(all.end(), args.begin(), args.end());
        harness::Options o;
        o.args = all;
        o.cwd = dir_.root().string();
        o.stdout_file = (io.root() / "out").string();
        const harness::Result r = harness::run("/usr/bin/env", o);
        BusRun run;
        run.status = r.exit_code;
        if (bus == Bus::kNone) {
            run.out = harness::read_file(o.stdout_file);
            run.err = r.err;
        } else {
            if (!std::filesystem::exists(io.root() / "calls"))
                throw std::runtime_error("the mock bus did not run (python3-dbusmock, dbus-run-session):\n" + r.err);
            run.out = harness::read_file(io.root() / "stdout");
            run.err = harness::read_file(io.root() / "stderr");
            run.calls = parse_calls(harness::read_file(io.root() / "calls"));
        }
        return run;
    }

    void SetUp() override {
        dir_.dir("home");
        dir_.dir("runtime");
        dir_.write("events.vnt", vnt_file({{"Dentist", "Bring the X-rays & <b>co</b>", 12, 22, 0},
                                           {"Anna's birthday", "", 12, 23, 0},
                                           {"Tax", "Fourth quarter", 12, 27, 2026},
                                           {"Later", "", 12, 30, 0}}));
    }

    Scratch dir_;
};

Call call(const std::string& summary, const std::string& body, int urgency) {
    return {"duewatch", "appointment-soon", summary, body, urgency};
}

// One notification each for up to three: the name and when, the note and
// the date, critical for today; the body's markup characters escaped for a
// service that reads markup. A second run on the same day sends nothing;
// the next day sends again what is still due, and the state forgets the day
// before.
TEST_F(Notify, OncePerOccurrenceAndDay) {
    const BusRun first = notify({"--date", "2026-12-22", "events.vnt"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(first.calls, (std::vector<Call>{
                               call("Dentist today", "Bring the X-rays &amp; &lt;b&gt;co&lt;/b&gt;\n2026-12-22", 2),
                               call("Anna's birthday tomorrow", "2026-12-23", 1),
                               call("Tax in 5 days", "Fourth quarter\n2026-12-27", 1)}));

    const BusRun again = notify({"--date", "2026-12-22", "events.vnt"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.calls.empty());

    const BusRun next = notify({"--date", "2026-12-23", "events.vnt"});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.calls, (std::vector<Call>{call("Anna's birthday today", "2026-12-23", 2),
                                              call("Tax in 4 days", "Fourth quarter\n2026-12-27", 1),
                                              call("Later in 7 days", "2026-12-30", 1)}));
    const std::string state = harness::read_file(state_file());
    EXPECT_EQ(state.rfind("vnt notify state 1\n", 0), 0u) << state;
    EXPECT_EQ(state.find("2026-12-22"), std::string::npos) << state;
    EXPECT_EQ(std::count(state.begin(), state.end(), '\n'), 4) << state;
    struct stat st {};
    ASSERT_EQ(stat(dir_.path("state/duewatch").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// More than three: one summary of them all, critical when one is due today;
// the service without markup gets the text as it stands.
TEST_F(Notify, ASummaryAboveThree) {
    const BusRun r = notify({"--date", "2026-12-22", "--days", "8", "events.vnt"}, Bus::kWithService, "body");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.calls, (std::vector<Call>{call("4 reminders due within 8 days",
                                               "Dentist today (2026-12-22): Bring the X-rays & <b>co</b>\n"
                                               "Anna's birthday tomorrow (2026-12-23)\n"
                                               "Tax in 5 days (2026-12-27): Fourth quarter\n"
                                               "Later in 8 days (2026-12-30)",
                                               2)}));
    // Each of the four is noted: a narrower window the same day sends nothing.
    EXPECT_TRUE(notify({"--date", "2026-12-22", "events.vnt"}).calls.empty());
}

// A state file that is damaged, cut short or another file's is said so on
// standard error and replaced by a good one; nothing breaks.
TEST_F(Notify, ADamagedStateFileIsReportedAndReplaced) {
    const struct {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"another file", "[Desktop Entry]\nName=x\n", 1},
        {"a broken line", "vnt notify state 1\n2026-12-22 0123456789abcdef\n2026-12-22 xyz\n", 3},
        {"cut short", "vnt notify state 1\n2026-12-22 0123", 2},
        {"empty", "", 1},
        {"binary", std::string("\0\xff\x01\n", 4), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_.path("state"));
        dir_.write("state/duewatch/notified", c.text);
        const BusRun r = notify({"--date", "2026-12-22", "events.vnt"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "vnt: " + state_file() + ": not a state file of vnt notify (line " +
                             std::to_string(c.line) + "); it is replaced\n");
        EXPECT_EQ(r.calls.size(), 3u);
        EXPECT_TRUE(notify({"--date", "2026-12-22", "events.vnt"}).calls.empty());
    }
}

// A state file that is no regular file (here a FIFO, which no one writes
// to) is refused at once, by the run and by the dry run, and named: the
// notifications still go out, or are still shown.
TEST_F(Notify, AStateFileThatIsNoFileIsRefusedWithoutWaitingOnIt) {
    std::filesystem::create_directories(dir_.path("state/duewatch"));
    ASSERT_EQ(::mkfifo(state_file().c_str(), 0600), 0);
    const BusRun r = notify({"--date", "2026-12-22", "events.vnt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vnt: " + state_file() +
                         ": not a regular file (a FIFO); what is sent cannot be kept, and may come again today\n");
    EXPECT_EQ(r.calls.size(), 3u);
    const BusRun dry = notify({"--dry-run", "--date", "2026-12-22", "events.vnt"}, Bus::kNone);
    EXPECT_EQ(dry.err, "vnt: " + state_file() + ": not a regular file (a FIFO)\n");
    EXPECT_EQ(dry.out.rfind("critical: Dentist today\n", 0), 0u) << dry.out;
}

// Without a session bus, or without a notification service on it, one line
// on standard error and status 1, so that the timer's unit or cron shows
// the failure; nothing is noted as sent.
TEST_F(Notify, NoBusOrNoServiceFailsInOneLine) {
    for (const Bus bus : {Bus::kNone, Bus::kWithoutService}) {
        SCOPED_TRACE(bus == Bus::kNone ? "no bus" : "no service");
        const BusRun r = notify({"--date", "2026-12-22", "events.vnt"}, bus);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("vnt: no notification could be shown: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(harness::read_file(state_file()), "vnt notify state 1\n");
    }
    // Once there is a service, everything is sent.
    EXPECT_EQ(notify({"--date", "2026-12-22", "events.vnt"}).calls.size(), 3u);
}

// The dry run prints what would be sent, needs no bus and keeps nothing.
TEST_F(Notify, TheDryRunPrintsAndKeepsNothing) {
    const BusRun r = notify({"--dry-run", "--date", "2026-12-22", "events.vnt"}, Bus::kNone);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "critical: Dentist today\n"
              "    Bring the X-rays & <b>co</b>\n"
              "    2026-12-22\n"
              "normal: Anna's birthday tomorrow\n"
              "    2026-12-23\n"
              "normal: Tax in 5 days\n"
              "    Fourth quarter\n"
              "    2026-12-27\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.path("state")));
    notify({"--date", "2026-12-22", "events.vnt"});
    EXPECT_EQ(notify({"--dry-run", "--date", "2026-12-22", "events.vnt"}, Bus::kNone).out,
              "nothing to send: all that falls due was notified today\n");
    EXPECT_EQ(notify({"--dry-run", "--date", "2027-01-10", "events.vnt"}, Bus::kNone).out,
              "nothing to send: nothing falls due\n");
}

// Without files on the command line, the list in the configuration folder:
// comments, blank lines, "~/" and paths relative to the home folder.
TEST_F(Notify, TheFilesOfTheConfigurationList) {
    EXPECT_EQ(notify({"--date", "2026-12-22"}, Bus::kNone).status, 2);
    dir_.write("home/mine.vnt", vnt_file({{"Mine", "", 12, 22, 0}}));
    dir_.write("home/sub/theirs.vnt", vnt_file({{"Theirs", "", 12, 24, 0}}));
    dir_.write("config/duewatch/files",
               "# reminders\n\n  ~/mine.vnt  \n" + dir_.path("events.vnt") + "\nsub/theirs.vnt\r\n");
    const BusRun r = notify({"--date", "2026-12-22", "--days", "0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.calls, (std::vector<Call>{call("Mine today", "2026-12-22", 2),
                                          call("Dentist today", "Bring the X-rays &amp; &lt;b&gt;co&lt;/b&gt;\n2026-12-22", 2)}));
    // A file that cannot be read is said so; the others are still sent.
    dir_.write("config/duewatch/files", "~/missing.vnt\nsub/theirs.vnt\n");
    const BusRun missing = notify({"--date", "2026-12-24", "--days", "0"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vnt: " + home() + "/missing.vnt: No such file or directory\n");
    EXPECT_EQ(missing.calls, (std::vector<Call>{call("Theirs today", "2026-12-24", 2)}));
}

}  // namespace
}  // namespace vnt_test
