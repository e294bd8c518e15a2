// Replacing a file, ended by SIGKILL at random moments: a COPY over an
// existing large file, the installer's settings refresh, vnt add on a large
// event data file and vnt export -o over an old calendar. The target is the
// old file or the whole new one every time; a hidden file that a kill left
// (the new file linked under a name of its own just before the rename) is
// gone once a program of ours has started again in that folder.
//
// REPLACE_KILLS=N runs each case N times (the suite's counts are smaller).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/event_data.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"
#include "kill_moment.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// The sanitizer build runs every program several times slower: a quarter of
// the rounds there keeps each case well inside the suite's time limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRoundShare = 4;
#else
constexpr int kRoundShare = 1;
#endif

int rounds(int in_suite) {
    const char* n = std::getenv("REPLACE_KILLS");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : in_suite / kRoundShare;
}

std::string random_bytes(size_t size, unsigned seed) {
    std::string data(size, '\0');
    std::mt19937 random(seed);
    for (size_t i = 0; i < size; i += 512) data[i] = static_cast<char>('a' + random() % 26);
    return data;
}

// What one case does, round after round.
struct Case {
    fs::path folder;                                  // where the target is
    std::set<std::string> names;                      // what the folder holds between rounds
    std::string target;                               // the name replaced
    std::string old_bytes;                            // the target before
    std::function<bool(const std::string&)> is_new;  // the whole new target
    std::function<pid_t()> start;                     // the replacing program, started
    std::function<void()> next_start;                 // a later run of ours in the folder, to its end
};

struct Tally {
    int old_kept = 0, replaced = 0, left_after_kill = 0;
};

long long microseconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t).count();
}

// How long the case takes when it runs to its end: the median of a few runs.
// Zero after a failure.
long long usual_run(const Case& c) {
    std::vector<long long> took;
    for (int i = 0; i < 5; ++i) {
        harness::write_file(c.folder / c.target, c.old_bytes);
        const pid_t pid = c.start();
        const auto begun = std::chrono::steady_clock::now();
        if (pid <= 0 || harness::wait_for_exit(pid) != 0) {
            ADD_FAILURE() << "the case does not run to its end";
            return 0;
        }
        took.push_back(microseconds_since(begun));
        if (!c.is_new(harness::read_file(c.folder / c.target))) {
            ADD_FAILURE() << "the case does not replace its target";
            return 0;
        }
    }
    std::sort(took.begin(), took.end());
    return took[took.size() / 2];
}

// Runs the case to its end a few times to learn how long it takes, then
// `count` times killed by SIGKILL at a random moment from its start to a
// quarter past its usual end. Where those kills did not fall on both sides
// of the rename (a machine whose load changed since the runs were timed),
// the runs are timed again and more kills follow, up to twice as many
// again, so that the check of both outcomes never rests on chance.
Tally run_kills(const Case& c, int count) {
    Tally t;
    std::mt19937 random(20261222);
    long long usual = 0;
    std::uniform_int_distribution<long long> moment;
    for (int round = 0; round < count || ((t.old_kept == 0 || t.replaced == 0) && round < 3 * count);
         ++round) {
        if (round % count == 0) {
            usual = usual_run(c);
            if (usual == 0) return t;
            std::printf("a run takes %lld us\n", usual);
            moment = std::uniform_int_distribution<long long>(0, usual * 5 / 4);
        }
        SCOPED_TRACE("round " + std::to_string(round));
        harness::write_file(c.folder / c.target, c.old_bytes);
        const pid_t pid = c.start();
        if (pid <= 0) {
            ADD_FAILURE() << "not started";
            return t;
        }
        kill_after(pid, moment(random), SIGKILL);
        const std::string now = harness::read_file(c.folder / c.target);
        if (now == c.old_bytes) {
            ++t.old_kept;
        } else if (c.is_new(now)) {
            ++t.replaced;
        } else {
            ADD_FAILURE() << "the target is neither file: " << now.size() << " bytes";
            return t;
        }
        if (harness::names_in(c.folder) != c.names) {
            ++t.left_after_kill;
            c.next_start();
            EXPECT_EQ(harness::names_in(c.folder), c.names);
            // Taken away here if the next start did not, so that each round
            // counts only what it left itself.
            for (const std::string& name : harness::names_in(c.folder))
                if (!c.names.count(name)) fs::remove(c.folder / name);
        }
    }
    return t;
}

void report(const Tally& t) {
    const int count = t.old_kept + t.replaced;
    ::testing::Test::RecordProperty("kills", count);
    ::testing::Test::RecordProperty("old_kept", t.old_kept);
    ::testing::Test::RecordProperty("replaced", t.replaced);
    ::testing::Test::RecordProperty("left_after_kill", t.left_after_kill);
    std::printf("%d kills: old kept %d, replaced %d, a hidden file left %d\n", count, t.old_kept,
                t.replaced, t.left_after_kill);
    // Both outcomes, so that kills fell before and after the rename.
    EXPECT_GT(t.old_kept, 0);
    EXPECT_GT(t.replaced, 0);
}

// Started in `cwd` (through env: the harness's starter keeps the test's own).
pid_t start(std::vector<std::string> args, const fs::path& cwd = {}) {
    if (!cwd.empty()) args.insert(args.begin(), {"/usr/bin/env", "-C", cwd.string()});
    return harness::start_in_background(std::move(args), {{"DOSCON_KEYS", "/dev/null"}});
}

int run_to_end(std::vector<std::string> args, const fs::path& cwd = {}) {
    return harness::wait_for_exit(start(std::move(args), cwd));
}

TEST(ReplaceKilled, CopyOverAnExistingLargeFile) {
    harness::TempTree tree("copykill-");
    const fs::path root = tree.root();
    Case c;
    c.folder = root;
    c.target = "OLD.DAT";
    c.old_bytes = random_bytes(20u << 20, 1);
    const std::string new_bytes = random_bytes(20u << 20, 2);
    c.is_new = [new_bytes](const std::string& now) { return now == new_bytes; };
    harness::write_file(root / "BIG.DAT", new_bytes);
    harness::write_file(root / "TINY.DAT", "tiny");
    c.names = {"BIG.DAT", "OLD.DAT", "TINY.DAT"};
    const std::string doscmd = harness::program_path("doscmd"), mount = "C=" + root.string();
    c.start = [=] { return start({doscmd, "--mount", mount, "/C", "COPY BIG.DAT OLD.DAT"}); };
    c.next_start = [=] {
        EXPECT_EQ(run_to_end({doscmd, "--mount", mount, "/C", "COPY TINY.DAT NEW.DAT"}), 0);
        fs::remove(root / "NEW.DAT");
    };
    const int n = rounds(40);
    report(run_kills(c, n));
}

// The settings file of a second installation: the first one's backup is
// there, so the refresh replaces PINFOSET.DAT where it stands.
TEST(ReplaceKilled, SettingsRefresh) {
    harness::TempTree tree("setkill-");
    const fs::path dir = tree.dir("MOXIL");
    Case c;
    c.folder = dir;
    c.target = "PINFOSET.DAT";
    c.old_bytes = std::string(200, 'o');
    std::string new_bytes = c.old_bytes.substr(0, 109);
    for (const size_t at : {100, 101, 103, 107}) new_bytes[at] = 1;
    c.is_new = [new_bytes](const std::string& now) { return now == new_bytes; };
    harness::write_file(dir / "PINFOSET.BAK", "the first installation's");
    c.names = {"PINFOSET.BAK", "PINFOSET.DAT"};
    const std::string helper = harness::program_path("refresh_settings");
    // The folder's DOS path on the default machine, where C: is the host's root.
    std::string dos = "C:" + dir.string();
    std::replace(dos.begin(), dos.end(), '/', '\\');
    // Taken as started once it is about to refresh, so that the moments fall
    // in the refresh rather than in the program's start.
    c.start = [=] {
        int p[2];
        if (::pipe(p) != 0) return pid_t{-1};
        const pid_t pid = harness::start_in_background({helper, dos}, {}, p[1]);
        ::close(p[1]);
        char buf[6];
        const ssize_t ready = ::read(p[0], buf, sizeof buf);
        ::close(p[0]);
        return ready == 6 ? pid : pid_t{-1};
    };
    c.next_start = [=] {
        const std::string kept = harness::read_file(dir / "PINFOSET.DAT");
        EXPECT_EQ(harness::wait_for_exit(c.start()), 0);
        harness::write_file(dir / "PINFOSET.DAT", kept);
    };
    const int n = rounds(100);
    report(run_kills(c, n));
}

// A later vnt in `folder`: an add to a file of its own, taken away after.
std::function<void()> vnt_add_beside(const fs::path& folder) {
    return [folder] {
        EXPECT_EQ(run_to_end({harness::program_path("vnt"), "add", "other.vnt", "--name", "Anna", "--date", "6/2"},
                             folder),
                  0);
        fs::remove(folder / "other.vnt");
    };
}

std::string large_event_file() {
    std::vector<harness::DataEvent> events;
    for (int i = 0; i < 20000; ++i)
        events.push_back({"Event " + std::to_string(i), "a note of some length", 1 + i % 12, 1 + i % 28, 0});
    return harness::event_data_file(events);
}

TEST(ReplaceKilled, VntAddToALargeFile) {
    harness::TempTree tree("addkill-");
    const fs::path root = tree.root();
    Case c;
    c.folder = root;
    c.target = "big.vnt";
    c.old_bytes = large_event_file();
    c.names = {"big.vnt"};
    const std::string vnt = harness::program_path("vnt");
    const std::vector<std::string> add = {vnt, "add", "big.vnt", "--name", "Dentist", "--date", "3/14/2027"};
    harness::write_file(root / "big.vnt", c.old_bytes);
    ASSERT_EQ(run_to_end(add, root), 0);
    const std::string new_bytes = harness::read_file(root / "big.vnt");
    ASSERT_GT(new_bytes.size(), c.old_bytes.size());
    c.is_new = [new_bytes](const std::string& now) { return now == new_bytes; };
    c.start = [=] { return start(add, root); };
    c.next_start = vnt_add_beside(root);
    const int n = rounds(60);
    report(run_kills(c, n));
}

TEST(ReplaceKilled, VntExportOverAnOldCalendar) {
    harness::TempTree tree("exportkill-");
    const fs::path root = tree.root();
    Case c;
    c.folder = root;
    c.target = "out.ics";
    c.old_bytes = "the old calendar";
    harness::write_file(root / "big.vnt", large_event_file());
    c.names = {"big.vnt", "out.ics"};
    const std::string vnt = harness::program_path("vnt");
    const std::vector<std::string> run = {vnt, "export", "--date", "2026-12-22", "-o", "out.ics", "big.vnt"};
    // Each export stamps its time: a whole one has the first one's length
    // and its end.
    harness::write_file(root / "out.ics", c.old_bytes);
    ASSERT_EQ(run_to_end(run, root), 0);
    const size_t size = harness::read_file(root / "out.ics").size();
    c.is_new = [size](const std::string& now) {
        return now.size() == size && now.ends_with("END:VCALENDAR\r\n");
    };
    c.start = [=] { return start(run, root); };
    c.next_start = vnt_add_beside(root);
    const int n = rounds(40);
    report(run_kills(c, n));
}

}  // namespace
}  // namespace faults
