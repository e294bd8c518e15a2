// The command line: window option, data file names, the scan list of five
// and the default names; and standard output redirected to a file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "checker_run.h"
#include "console/dos/machine.h"

namespace {

using checker_test::block;
using checker_test::Event;
using checker_test::run_checker;
using checker_test::ScratchDir;
using checker_test::show;
using checker_test::vnt;

constexpr const char* kToday = "2026-12-16";

// A data file whose one event is due today, named for the file ("long name"
// for a long path).
std::string file_for(const std::string& path) {
    return vnt({{"From " + (path.size() > 20 ? std::string("long name") : path), "", 12, 16, 0}});
}

// The event names of the straight list, top to bottom.
std::vector<std::string> listed(const harness::Screen& s) {
    std::vector<std::string> names;
    for (int row = 4; row <= 22; row += 3) {
        const std::string r = s.row(row);
        if (r.rfind("  From ", 0) != 0) break;
        names.push_back(r.substr(2, r.find("  ", 2) - 2));
    }
    return names;
}

std::string scan_message(int window) {
    return "Scanning data file for all events within " + std::to_string(window) +
           " days of today ...";
}

// Nested folders of 8.3 names giving a path of exactly `length` characters
// (59 or 60) ending in ".VNT".
std::string path_of_length(std::size_t length) {
    std::string path;
    for (std::size_t k = (length - 5) / 9; k > 0; --k) path += "DIRECTRY\\";
    return path + std::string(length - path.size() - 4, 'F') + ".VNT";
}

struct Case {
    const char* what;
    std::vector<std::string> files;  // created, each with its own event
    std::vector<std::string> args;   // "@" stands for the scratch folder's host path
    std::optional<int> window;       // in the scan message; none: no data file
    std::vector<std::string> list;   // the events listed
};

std::vector<Case> cases() {
    const std::string p59 = path_of_length(59), p60 = path_of_length(60);
    std::string host60 = p60;
    for (char& ch : host60)
        if (ch == '\\') ch = '/';
    return {
        {"no arguments", {"duewatch.vnt"}, {}, 30, {"From duewatch.vnt"}},
        {"only an option", {"duewatch.vnt"}, {"/10"}, 10, {"From duewatch.vnt"}},
        {"names without option", {"a.vnt", "duewatch.vnt"}, {"a.vnt"}, 999, {"From a.vnt"}},
        {"slash alone", {"duewatch.vnt"}, {"/"}, 0, {"From duewatch.vnt"}},
        {"slash and letters", {"duewatch.vnt"}, {"/x"}, 0, {"From duewatch.vnt"}},
        {"365", {"duewatch.vnt"}, {"/365"}, 365, {"From duewatch.vnt"}},
        {"366", {"duewatch.vnt"}, {"/366"}, 30, {"From duewatch.vnt"}},
        {"-1", {"duewatch.vnt"}, {"/-1"}, 30, {"From duewatch.vnt"}},
        {"-0", {"duewatch.vnt"}, {"/-0"}, 0, {"From duewatch.vnt"}},
        {"a very long digit string", {"duewatch.vnt"}, {"/" + std::string(40, '9')}, 30,
         {"From duewatch.vnt"}},
        {"a value whose low 16 bits are in range", {"duewatch.vnt"}, {"/65546"}, 30,
         {"From duewatch.vnt"}},
        {"sign, blank and text", {"duewatch.vnt"}, {"/ +12days"}, 12, {"From duewatch.vnt"}},
        {"several options: the last wins", {"a.vnt"}, {"/10", "a.vnt", "/500", "/7"}, 7,
         {"From a.vnt"}},
        {"several options: an invalid last", {"a.vnt"}, {"/7", "a.vnt", "/500"}, 30,
         {"From a.vnt"}},
        {"five names before an option", {"a.vnt", "b.vnt", "c.vnt", "d.vnt", "e.vnt"},
         {"a.vnt", "b.vnt", "c.vnt", "d.vnt", "e.vnt", "/10"}, 999,
         {"From a.vnt", "From b.vnt", "From c.vnt", "From d.vnt", "From e.vnt"}},
        {"names are kept as typed, in order, repeats too", {"a.vnt", "b.vnt"},
         {"B.VNT", "a.vnt", "b.vnt", "/30"}, 30, {"From b.vnt", "From a.vnt", "From b.vnt"}},
        {"a missing name beside a found one", {"a.vnt", "duewatch.vnt"},
         {"missing.vnt", "a.vnt"}, 999, {"From a.vnt"}},
        {"missing names fall back to the default", {"duewatch.vnt"}, {"missing.vnt", "/5"}, 5,
         {"From duewatch.vnt"}},
        {"missing names and no default", {}, {"missing.vnt"}, std::nullopt, {}},
        {"a wildcard passes the search but does not open", {"a.vnt"}, {"*.vnt"}, 999, {}},
        {"a 59-character name", {p59, "duewatch.vnt"}, {p59}, 999, {"From long name"}},
        {"a 60-character name is refused", {p60, "duewatch.vnt"}, {p60}, 999,
         {"From duewatch.vnt"}},
        // A further slash makes a host path of what would be the option.
        {"/30 is the option", {"duewatch.vnt"}, {"/30"}, 30, {"From duewatch.vnt"}},
        {"/abc is the option", {"duewatch.vnt"}, {"/abc"}, 0, {"From duewatch.vnt"}},
        {"a host path", {"home/x/y.vnt", "duewatch.vnt"}, {"@/home/x/y.vnt"}, 999,
         {"From home/x/y.vnt"}},
        {"a host path and an option", {"home/x/y.vnt"}, {"@/home/x/y.vnt", "/30"}, 30,
         {"From home/x/y.vnt"}},
        {"a host path beginning with two slashes", {"x.vnt"}, {"/@/x.vnt"}, 999, {"From x.vnt"}},
        {"a host path to a name that DOS cannot see", {".config/my events.vnt"},
         {"@/.config/my events.vnt"}, 999, {"From long name"}},
        {"a host path longer than a DOS name", {p60}, {"@/" + host60}, 999, {"From long name"}},
        {"//x is a host path that names nothing", {"duewatch.vnt"}, {"//x"}, 999,
         {"From duewatch.vnt"}},
        {"/30/ is a host path that names nothing", {"duewatch.vnt"}, {"/30/"}, 999,
         {"From duewatch.vnt"}},
        {"a host path to a folder is not found", {"duewatch.vnt", "sub/a.vnt"}, {"@/sub"}, 999,
         {"From duewatch.vnt"}},
    };
}

TEST(CommandLine, OptionsNamesAndDefaults) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        for (const std::string& f : c.files) {
            std::string host = f;
            for (char& ch : host)
                if (ch == '\\') ch = '/';
            dir.write(host, file_for(f));
        }
        std::vector<std::string> args = c.args;
        for (std::string& a : args) {
            const std::size_t at = a.find('@');
            if (at != std::string::npos) a.replace(at, 1, dir.root().string());
        }
        const harness::Result r = run_checker(dir, args, {"x"}, kToday, "out.txt");
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_EQ(r.waits.size(), 1u) << show(r);
        const std::string out = dir.read("out.txt");
        const harness::Screen& s = r.waits[0];
        if (!c.window) {
            EXPECT_EQ(out.find("Scanning"), std::string::npos) << out;
            EXPECT_NE(block(s, 1, 25).find("could not locate any data files"), std::string::npos)
                << show(r);
            continue;
        }
        EXPECT_NE(out.find(scan_message(*c.window)), std::string::npos) << out;
        EXPECT_EQ(listed(s), c.list) << show(r);
        if (c.list.empty()) {
            EXPECT_EQ(s.row(4), "  No events found within " + std::to_string(*c.window) + " days");
        }
    }
}

// The machine of a run with drive C: on `root` and the current directory
// `cwd` on it; the root's descriptor stays open while the machine lives.
struct MachineOn {
    dos::Machine machine;
    std::pair<std::string, std::string> env;
};
MachineOn machine_on(const ScratchDir& dir, const std::string& cwd) {
    MachineOn on;
    dos::Machine& m = on.machine;
    EXPECT_TRUE(dos::mount_drive(&m.drives[2], dir.root().string()));
    m.drives[2].cwd = cwd;
    m.current = 2;
    m.year = 2026;
    m.month = 12;
    m.day = 16;
    on.env = {"DOSCON_MACHINE", dos::encode_machine(m)};
    return on;
}

TEST(CommandLine, DefaultNamesOnTheCurrentDrive) {
    const struct {
        std::vector<std::string> files;
        std::string listed;
    } cases[] = {
        {{"WORK/DUEWATCH.VNT", "MOXIL/DUEWATCH.VNT"}, "From WORK"},
        {{"MOXIL/DUEWATCH.VNT"}, "From MOXIL"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        for (const std::string& f : c.files) dir.write(f, file_for(f.substr(0, f.find('/'))));
        dir.write("WORK/OTHER.TXT", "");
        harness::Options o;
        o.cwd = (dir.root() / "WORK").string();
        const MachineOn machine = machine_on(dir, "\\WORK");
        o.env = {machine.env};
        o.date = kToday;
        o.keys = {"x"};
        const harness::Result r = harness::run(harness::program_path("duewatch"), o);
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_EQ(r.waits.size(), 1u) << show(r);
        EXPECT_EQ(listed(r.waits[0]), std::vector<std::string>{c.listed}) << show(r);
    }
}

// On a machine of mounted drives a host path names no drive: it is not
// found, and neither the host file nor the DOS reading of the same path on
// the current drive is read.
TEST(CommandLine, AHostPathOnAMachineOfMountedDrivesIsNotFound) {
    ScratchDir dir;
    dir.write("duewatch.vnt", file_for("duewatch.vnt"));
    dir.write("y.vnt", vnt({{"The host file", "", 12, 16, 0}}));
    const std::string host = (dir.root() / "y.vnt").string();
    dir.write(host.substr(1), vnt({{"The DOS reading", "", 12, 16, 0}}));
    harness::Options o;
    o.cwd = dir.root().string();
    const MachineOn machine = machine_on(dir, "\\");
    o.env = {machine.env};
    o.keys = {"x"};
    o.args = {host};
    const harness::Result r = harness::run(harness::program_path("duewatch"), o);
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 1u) << show(r);
    EXPECT_EQ(listed(r.waits[0]), std::vector<std::string>{"From duewatch.vnt"}) << show(r);
}

TEST(StandardOutput, RedirectedMessagesGoToTheFileOnly) {
    ScratchDir dir;
    dir.write("bad.vnt", "WATCHDUE DATA FILE\r\n");
    dir.write("good.vnt", file_for("good.vnt"));
    const harness::Result r =
        run_checker(dir, {"bad.vnt", "*.vnt", "good.vnt", "/30"}, {"x"}, kToday, "out.txt");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.waits.size(), 1u) << show(r);
    // DOS text mode writes each line feed as carriage return and line feed.
    EXPECT_EQ(dir.read("out.txt"),
              "\r\r\n" + scan_message(30) + "\r\r\n\r\n" +
                  "\r\r\n\r\nError reading data file (incorrect identifier)\r\r\n\r\n" +
                  "\r\r\n\r\nError opening file *.vnt\r\r\n");
    for (const harness::Screen* s : {&r.waits[0], &r.final}) {
        const std::string all = s->dump();
        EXPECT_EQ(all.find("Scanning"), std::string::npos) << all;
        EXPECT_EQ(all.find("Error"), std::string::npos) << all;
    }
    EXPECT_EQ(listed(r.waits[0]), std::vector<std::string>{"From good.vnt"});
}

TEST(StandardOutput, RedirectionLeavesTheConsoleTextWhereConsoleOutputPutsIt) {
    // Without the line end of standard output the no-data-file message
    // stands one row higher than on the console alone.
    ScratchDir dir;
    const harness::Result r = run_checker(dir, {}, {"x"}, kToday, "out.txt");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(dir.read("out.txt"), "\r\r\n");
    EXPECT_EQ(r.final.row(3), "DUEWATCH Error - could not locate any data files") << show(r);
}

}  // namespace
