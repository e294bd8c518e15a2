// The checker whose standard output is no terminal (a pipe, a file,
// /dev/null; from cron): it takes no terminal, reads no key and writes every
// screen the user would read as text, the pager's pages as PgDn shows them
// up to the last and then Esc, each screen whole, one empty line between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker_run.h"
#include "harness/diskette.h"
#include "harness/files.h"
#include "harness/pty.h"
#include "harness/pty_expect.h"

namespace {

using checker_test::ScratchDir;
using checker_test::show;

constexpr const char* kToday = "2026-12-22";

// A screen as the listing writes it: its rows without trailing blanks, up
// to the last one that holds text, each ending in a line feed.
std::string listed_screen(const harness::Screen& s) {
    int last = 25;
    while (last > 0 && s.row(last).empty()) --last;
    std::string out;
    for (int r = 1; r <= last; ++r) out += s.row(r) + "\n";
    return out;
}

// The screens joined as the listing joins them.
std::string listed(const std::vector<harness::Screen>& screens) {
    std::string out;
    for (size_t i = 0; i < screens.size(); ++i) out += (i > 0 ? "\n" : "") + listed_screen(screens[i]);
    return out;
}

std::string ascii_rules(std::string text) {
    for (size_t at; (at = text.find("\u2550")) != std::string::npos;) text.replace(at, 3, "=");
    return text;
}

// The diskette's two data files in a scratch folder.
struct DisketteFiles : ScratchDir {
    DisketteFiles() {
        write("DUEWATCH.VNT", harness::diskette_file("DUEWATCH.VNT"));
        write("CALENDAR.VNT", harness::diskette_file("CALENDAR.VNT"));
    }
};

const std::vector<std::string> kArgs = {"DUEWATCH.VNT", "CALENDAR.VNT", "/90"};

// The screens at the pager's waits, the user paging with PgDn to the last
// page and leaving with Esc.
harness::Result paged(const ScratchDir& dir) {
    return checker_test::run_checker(dir, kArgs, {"<PgDn>", "<PgDn>", "<Esc>"}, kToday);
}

std::vector<std::string> redirect_args(const std::string& in, const std::string& out,
                                       const std::string& file, std::vector<std::string> args) {
    std::vector<std::string> all = {in, out, file, harness::program_path("duewatch")};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

struct Redirection {
    const char* in;   // tty (a pseudo-terminal), null, pipe
    const char* out;  // pipe, file, null
};

TEST(Listing, EveryPageAsThePagerShowsItWhereverStandardOutputGoes) {
    DisketteFiles dir;
    const harness::Result reference = paged(dir);
    ASSERT_EQ(reference.waits.size(), 3u) << show(reference);
    const std::string want = listed(reference.waits);

    for (const char* locale : {"C.UTF-8", "C"}) {
        const std::string want_here = std::string(locale) == "C" ? ascii_rules(want) : want;
        for (const Redirection& r : {Redirection{"tty", "pipe"}, Redirection{"tty", "file"},
                                     Redirection{"tty", "null"}, Redirection{"null", "pipe"},
                                     Redirection{"null", "file"}, Redirection{"null", "null"},
                                     Redirection{"pipe", "pipe"}, Redirection{"pipe", "file"},
                                     Redirection{"pipe", "null"}}) {
            SCOPED_TRACE(std::string(locale) + ", standard input " + r.in + ", output " + r.out);
            const std::string text_path = (dir.root() / "list.txt").string();
            std::filesystem::remove(text_path);
            const std::vector<std::string> args = redirect_args(r.in, r.out, text_path, kArgs);
            if (std::string(r.in) == "tty") {
                harness::PtyOptions o;
                o.args = args;
                o.env = {{"DOSCON_DATE", kToday}, {"LC_ALL", locale}};
                o.cwd = dir.root().string();
                harness::Pty pty(harness::program_path("redirect"), o);
                ASSERT_TRUE(pty.wait_exit());
                EXPECT_EQ(pty.exit_code(), 0);
                // Nothing at all went to the terminal, and its settings never changed.
                EXPECT_EQ(pty.output(), "");
                EXPECT_TRUE(harness::same_settings(pty.termios_before(), pty.termios_now()));
            } else {
                harness::Options o;
                o.args = args;
                o.cwd = dir.root().string();
                o.date = kToday;
                o.env = {{"LC_ALL", locale}};
                const harness::Result run = harness::run(harness::program_path("redirect"), o);
                EXPECT_EQ(run.exit_code, 0) << run.err;
                EXPECT_EQ(run.err, "");
                EXPECT_TRUE(run.waits.empty()) << show(run);
            }
            if (std::string(r.out) == "null") {
                EXPECT_FALSE(std::filesystem::exists(text_path));
            } else {
                EXPECT_EQ(harness::read_file(text_path), want_here);
            }
        }
    }
}

}  // namespace

namespace {

// The run as a listing: standard output into a file of `dir` (not the
// harness's console), standard input /dev/null.
struct Listed {
    harness::Result run;
    std::string text;
};

Listed list_run(const ScratchDir& dir, const std::vector<std::string>& args, const char* out = "file") {
    const std::string text_path = (dir.root() / "list.txt").string();
    harness::Options o;
    o.args = redirect_args("null", out, text_path, args);
    o.cwd = dir.root().string();
    o.date = kToday;
    o.env = {{"LC_ALL", "C.UTF-8"}};
    Listed l{harness::run(harness::program_path("redirect"), o), ""};
    if (std::filesystem::exists(text_path)) l.text = harness::read_file(text_path);
    return l;
}

// The other endings write the screen at their wait, with the messages of
// the command line on the screen that they stood on, written once before
// the title screen clears them; a refused file is named on standard error.
TEST(Listing, TheOtherEndingsAndTheScreensMessages) {
    ScratchDir dir;
    dir.write("one.vnt", checker_test::vnt({{"Dentist", "Bring the X-rays", 12, 24, 0}}));
    dir.write("lf.vnt", "WATCHDUE data file\n");
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string before;  // what comes before the screen of the wait
        std::string err;
    } cases[] = {
        {"the straight list", {"one.vnt", "/30"}, "", ""},
        {"no events", {"one.vnt", "/0"}, "", ""},
        {"no data file", {"missing.vnt", "/30"}, "", ""},
        {"missing names before a found one",
         {"missing.vnt", "gone.vnt", "one.vnt", "/30"},
         "\nDUEWATCH Error locating missing.vnt\nDUEWATCH Error locating gone.vnt\n\n",
         ""},
        {"a refused file", {"lf.vnt", "/30"}, "",
         "duewatch: lf.vnt: not an event data file (its first line must be \"WATCHDUE data file\" with "
         "CR LF line ends; \"vnt check lf.vnt\" tells more)\n"},
        // A Linux path to a device is found, never read (a terminal would
        // be waited on), and named with the reason.
        {"a host path to a device", {"/dev/null", "one.vnt", "/30"}, "",
         "duewatch: /dev/null: not a plain file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const harness::Result screen = checker_test::run_checker(dir, c.args, {"x"}, kToday);
        ASSERT_EQ(screen.waits.size(), 1u) << show(screen);
        const Listed l = list_run(dir, c.args);
        EXPECT_EQ(l.run.exit_code, 0);
        EXPECT_EQ(l.text, c.before + listed_screen(screen.waits[0]));
        EXPECT_EQ(l.run.err, c.err);
    }
}

// A listing that cannot be written says so and ends with status 1.
TEST(Listing, AFailedWriteIsReported) {
    DisketteFiles dir;
    harness::Options o;
    o.args = kArgs;
    o.cwd = dir.root().string();
    o.date = kToday;
    o.stdout_file = "/dev/full";
    o.env = {{"DOSCON_CON", ""}};
    const harness::Result r = harness::run(harness::program_path("duewatch"), o);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "duewatch: standard output: No space left on device\n");
}

}  // namespace
