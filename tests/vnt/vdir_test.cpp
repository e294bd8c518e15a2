// vnt export --vdir: one UID.ics for each entry, written only when it
// changed, removed when the entry goes; and the whole road to a phone for
// real: the vdir synchronised by Debian's vdirsyncer with a local radicale
// CalDAV server, down again into a second vdir, imported, and the same
// occurrences listed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/files.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

// Entry 0 and the last one matter to the tests: they edit the note of the first and drop the last
// with pop_back(). A year of 0 makes an entry recur, and 29 February, day 0 of March and 31 April
// are days that not every year has, or none.
const std::vector<Event> kEntries = {
    {"Anna's birthday", "Cake", 6, 2, 0},  {"Leap day", "", 2, 29, 0},       {"March 0", "", 3, 0, 0},
    {"Caf\x82 \x9B", "\xC9\xCD\xBB", 4, 31, 0}, {"Dentist", "Check-up", 3, 14, 2027}, {"Far past", "", 1, 1, 1990},
};

// Tells whether a file was written again, even with the same bytes: a file put in place of the old
// one has another inode, and one written in place has a later modification time, compared to the
// nanosecond.
struct Stamp {
    ino_t inode;
    timespec modified;
    bool operator==(const Stamp& o) const {
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

// Keyed by file name, so that == on two of these maps checks in one go that the same names are
// there and that no file behind them was touched.
std::map<std::string, Stamp> stamps(const std::filesystem::path& dir) {
    std::map<std::string, Stamp> out;
    for (const std::string& name : harness::names_in(dir)) {
        struct stat st {};
        ::stat((dir / name).c_str(), &st);
        out[name] = {st.st_ino, st.st_mtim};
    }
    return out;
}

// What vnt list gives on a day for a window of 364 days, lines sorted.
std::vector<std::string> listing(const std::string& file, const std::string& cwd, const std::string& today) {
    const Outcome r = vnt({"list", "--date", today, "--days", "364", file}, cwd);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < r.out.size();) {
        const std::size_t end = r.out.find('\n', at);
        lines.push_back(r.out.substr(at, end - at));
        at = end + 1;
    }
    // Sorted so that two files with the same entries in a different order of blocks give equal
    // listings.
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(VntVdir, AnItemForEachEntryWrittenOnlyWhenItChanged) {
    Scratch dir;
    dir.write("r.vnt", vnt_file(kEntries));
    // The date is the same for each run, so a difference between two exports comes from r.vnt or
    // from what is already in cal, not from the day.
    const auto export_to_vdir = [&] {
        return vnt({"export", "--date", "2026-06-01", "--vdir", "cal", "r.vnt"}, dir.root().string());
    };
    ASSERT_EQ(export_to_vdir().status, 0);
    const auto first = stamps(dir.root() / "cal");
    ASSERT_EQ(first.size(), kEntries.size());
    for (const auto& [name, stamp] : first) {
        const std::string item = dir.read("cal/" + name);
        // rfind with position 0 looks at the start only, so this is a test for a prefix.
        EXPECT_EQ(item.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u) << name;
        EXPECT_EQ(item.find("METHOD:"), std::string::npos) << "a CalDAV item carries no METHOD";
        // "END:VCALENDAR" and its CR LF are 13 + 2 = 15 characters, so nothing may follow them.
        EXPECT_EQ(item.substr(item.size() - 15), "END:VCALENDAR\r\n") << name;
        // The name without its 4 characters ".ics" is the UID.
        EXPECT_NE(item.find("UID:" + name.substr(0, name.size() - 4) + "\r\n"), std::string::npos) << name;
        EXPECT_EQ(item.find("BEGIN:VEVENT"), item.rfind("BEGIN:VEVENT")) << "one event an item";
    }
    // Again, unchanged: no item is written again.
    dir.write("cal/someone-else.ics", "an item of another program");
    ASSERT_EQ(export_to_vdir().status, 0);
    auto second = stamps(dir.root() / "cal");
    // The other program's item must have survived the export; with it taken out, the rest can be
    // compared with the first run whole.
    EXPECT_EQ(second.erase("someone-else.ics"), 1u);
    EXPECT_EQ(second, first);
    // A note edited: that item alone is written; an entry removed: its item goes.
    std::vector<Event> edited = kEntries;
    edited[0].note = "Cake and candles";
    // Drops "Far past", which leaves five entries.
    edited.pop_back();
    dir.write("r.vnt", vnt_file(edited));
    ASSERT_EQ(export_to_vdir().status, 0);
    const auto third = stamps(dir.root() / "cal");
    EXPECT_EQ(third.size(), kEntries.size());  // one gone, the other program's still there
    EXPECT_TRUE(third.count("someone-else.ics"));
    // Counted over the names of the first run, so the other program's item plays no part. If an
    // edited note changed the UID, the old name would vanish and the counts would be 0 rewritten
    // and 2 gone instead of 1 and 1.
    int rewritten = 0, gone = 0;
    for (const auto& [name, stamp] : first) {
        if (!third.count(name))
            ++gone;
        else if (!(third.at(name) == stamp))
            ++rewritten;
    }
    EXPECT_EQ(rewritten, 1);
    EXPECT_EQ(gone, 1);
    // A file that cannot be read removes nothing.
    const Outcome partly = vnt({"export", "--vdir", "cal", "MISSING.VNT"}, dir.root().string());
    EXPECT_EQ(partly.status, 1);
    EXPECT_EQ(partly.err, "vnt: MISSING.VNT: No such file or directory\n"
                          "vnt: note: nothing was removed from cal, as not every file could be read\n");
    // The missing file was the only input, so not one entry was read, and still each item keeps
    // its name, inode and time.
    EXPECT_EQ(stamps(dir.root() / "cal"), third);
    // Nor does an item that cannot be written (a folder holds its name),
    // and the note says so: the items of the entries left out stay.
    std::string anna;
    // The item's name is its UID, which the test doesn't know beforehand, so the item is found by
    // its text.
    for (const auto& [name, stamp] : third)
        if (dir.read("cal/" + name).find("SUMMARY:Anna's birthday") != std::string::npos) anna = name;
    ASSERT_FALSE(anna.empty());
    std::filesystem::remove(dir.root() / "cal" / anna);
    std::filesystem::create_directory(dir.root() / "cal" / anna);
    // Only Anna's entry is left, so the items of the four others would be due for removal if hers
    // could be written.
    dir.write("r.vnt", vnt_file({edited[0]}));
    const Outcome unwritten = export_to_vdir();
    EXPECT_EQ(unwritten.status, 1);
    EXPECT_EQ(unwritten.err, "vnt: cal/" + anna + ": Is a directory\n"
                             "vnt: note: nothing was removed from cal, as not every item could be written\n");
    // Names are counted, not stamps, because a folder now stands where Anna's item was: four other
    // items, the other program's and the folder make 6, as before.
    EXPECT_EQ(harness::names_in(dir.root() / "cal").size(), third.size());
    // -o and --vdir at once is a usage error.
    EXPECT_EQ(vnt({"export", "-o", "x.ics", "--vdir", "cal", "r.vnt"}, dir.root().string()).status, 2);
}

// A local CalDAV server for the test's life: radicale on a free port of the
// loopback, its collections in the scratch folder, any user.
class Radicale {
public:
    explicit Radicale(const Scratch& dir) {
        // Another process can take the port between free_port() closing it and the server binding
        // it, so a failed start is tried again with a new port, five times at most.
        for (int attempt = 0; attempt < 5 && !ready_; ++attempt) start(dir);
    }
    ~Radicale() {
        // pid_ is -1 when no server runs, and kill() with -1 would signal every process the user
        // may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            harness::wait_for_exit(pid_);
        }
    }
    // A copy would stop and wait for the same process a second time.
    Radicale(const Radicale&) = delete;
    Radicale& operator=(const Radicale&) = delete;

    bool ready() const { return ready_; }
    int port() const { return port_; }
    const std::string& log() const { return log_; }

private:
    // Binding to port 0, which the zeroed address holds, lets the kernel choose a free port, and
    // getsockname() tells which. Returns -1 if either call fails.
    static int free_port() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        ::close(s);
        return ok ? ntohs(a.sin_port) : -1;
    }

    // Starts the server and reads its log until it says it is ready, or ends.
    void start(const Scratch& dir) {
        port_ = free_port();
        if (port_ < 0) return;
        dir.write("radicale.conf", "[server]\nhosts = 127.0.0.1:" + std::to_string(port_) +
                                       "\n[auth]\ntype = none\n[rights]\ntype = owner_only\n[storage]\n"
                                       "filesystem_folder = " + dir.path("server") + "\n[logging]\nlevel = info\n");
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
        // exec puts the server in the shell's place, so pid_ is the server's own and SIGTERM
        // reaches it. The argument after the script becomes $0, so the path needs no quoting
        // within the script. The parent's write end is closed next; while it stayed open, read()
        // would never report the end of a server that died.
        pid_ = harness::start_in_background({"/bin/sh", "-c", "exec /usr/bin/radicale -C \"$0\" 2>&1", dir.path("radicale.conf")},
                                            {{"HOME", dir.root().string()}}, pipe_fds[1]);
        ::close(pipe_fds[1]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        char buf[4096];
        while (!ready_) {
            // Worked out anew each turn, so the 20 seconds hold for the whole start, however often
            // the server logs a line.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{pipe_fds[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) != 1) break;
            const ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
            if (n <= 0) break;  // the server ended
            log_.append(buf, static_cast<std::size_t>(n));
            // The whole log is searched, not just the last read, as the message may be split
            // between two reads.
            ready_ = log_.find("Radicale server ready") != std::string::npos;
        }
        ::close(pipe_fds[0]);
        if (!ready_ && pid_ > 0) {
            ::kill(pid_, SIGTERM);
            harness::wait_for_exit(pid_);
            // Already waited for, so the destructor must not signal this number again.
            pid_ = -1;
        }
    }

    pid_t pid_ = -1;
    int port_ = -1;
    bool ready_ = false;
    std::string log_;
};

TEST(VntVdir, SyncsThroughACalDavServerToASecondVdirAndImportsBack) {
    Scratch dir;
    // The calendar the phone syncs with, made on the server as a client would.
    dir.dir("server/collection-root/anna/reminders");
    dir.write("server/collection-root/anna/reminders/.Radicale.props", "{\"tag\": \"VCALENDAR\"}");
    // Declared after dir and so destroyed before it: the server stops while its storage folder
    // still exists.
    const Radicale server(dir);
    ASSERT_TRUE(server.ready()) << server.log();
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/anna/reminders/";
    const auto storage = [&](const std::string& name, const std::string& folder) {
        return "[storage " + name + "]\ntype = \"filesystem\"\npath = \"" + dir.path(folder) +
               "\"\nfileext = \".ics\"\n\n";
    };
    // With auth type none any password will do, but owner_only rights give a user only the
    // collections below their own name, so the user must be the "anna" of the URL.
    const std::string caldav = "type = \"caldav\"\nurl = \"" + url + "\"\nusername = \"anna\"\npassword = \"any\"\n\n";
    // Two pairs share one calendar: "up" joins the exported vdir to the server, "down" joins the
    // server to the phone's folder. collections = null makes each storage a single collection
    // rather than a folder of them.
    dir.write("vdirsyncer.conf", "[general]\nstatus_path = \"" + dir.path("status") + "\"\n\n"
                                 "[pair up]\na = \"reminders\"\nb = \"server\"\ncollections = null\n"
                                 "conflict_resolution = \"a wins\"\n\n" + storage("reminders", "reminders") +
                                 "[storage server]\n" + caldav +
                                 "[pair down]\na = \"phone\"\nb = \"server_again\"\ncollections = null\n\n" +
                                 storage("phone", "phone") + "[storage server_again]\n" + caldav);
    dir.dir("phone");
    const auto sync = [&](const std::vector<std::string>& what) {
        std::vector<std::string> args = {"-c", dir.path("vdirsyncer.conf")};
        args.insert(args.end(), what.begin(), what.end());
        const Outcome r = run_program("/usr/bin/vdirsyncer", args, dir.root().string(), "",
                                      {{"HOME", dir.root().string()}, {"LC_ALL", "C.UTF-8"}});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    };

    dir.write("r.vnt", vnt_file(kEntries));
    ASSERT_EQ(vnt({"export", "--date", "2026-06-01", "--vdir", "reminders", "r.vnt"}, dir.root().string()).status, 0);
    // The order counts: vdirsyncer wants a discover before the first sync of a pair, and "up" must
    // fill the server before "down" can fetch from it.
    sync({"discover"});
    sync({"sync", "up"});
    sync({"sync", "down"});
    EXPECT_EQ(harness::names_in(dir.root() / "phone").size(), kEntries.size());
    // The range is the one listing() looks at: 364 days on from 2026-06-01 is 2027-05-31.
    const Outcome imported = vnt({"import", "--from", "2026-06-01", "--to", "2027-05-31", "-o", "back.vnt", "phone"},
                                 dir.root().string());
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Four yearly entries come up once each and the dentist falls on 2027-03-14, within the
    // window.
    EXPECT_EQ(listing("r.vnt", dir.root().string(), "2026-06-01").size(), 5u);  // all but 1990's
    EXPECT_EQ(listing("back.vnt", dir.root().string(), "2026-06-01"), listing("r.vnt", dir.root().string(), "2026-06-01"));

    // A note edited comes down as the same event, changed.
    std::vector<Event> edited = kEntries;
    edited[0].note = "Cake and candles";
    dir.write("r.vnt", vnt_file(edited));
    ASSERT_EQ(vnt({"export", "--date", "2026-06-01", "--vdir", "reminders", "r.vnt"}, dir.root().string()).status, 0);
    sync({"sync", "up"});
    sync({"sync", "down"});
    // Still six: an old item left beside the changed one would make seven.
    EXPECT_EQ(harness::names_in(dir.root() / "phone").size(), kEntries.size());
    ASSERT_EQ(vnt({"import", "--from", "2026-06-01", "--to", "2027-05-31", "-o", "back.vnt", "phone"}, dir.root().string()).status, 0);
    const std::vector<std::string> back = listing("back.vnt", dir.root().string(), "2026-06-01");
    EXPECT_EQ(back, listing("r.vnt", dir.root().string(), "2026-06-01"));
    // The edited event must have replaced the old one, not joined it.
    EXPECT_EQ(std::count_if(back.begin(), back.end(), [](const std::string& l) { return l.find("Anna's birthday") != std::string::npos; }), 1);
}

}  // namespace
}  // namespace vnt_test
