// Peers: the same events in the formats of BSD calendar and of remind, each
// program asked for the next 30 days, against the checker with a 30-day
// window. The packages are installed when missing and this runs as root.
#include <unistd.h>

#include <sys/stat.h>

#include "bench/bench_data.h"
#include "bench/rows.h"

namespace bench {
namespace {

constexpr int kEvents = 1000000;
// Other programs are slower to read a million events; fewer runs will do,
// though not so few that one slow moment of a shared machine makes the median.
constexpr int kMaxPeerRuns = 5;

bool apt_install(const std::vector<std::string>& packages) {
    const std::string apt = find_on_path("apt-get");
    if (apt.empty()) return false;
    ChildSpec spec;
    spec.env = {{"DEBIAN_FRONTEND", "noninteractive"}};
    spec.argv = {apt, "install", "-y", "-q"};
    spec.argv.insert(spec.argv.end(), packages.begin(), packages.end());
    if (run_child(spec).status == 0) return true;
    spec.argv = {apt, "update", "-q"};
    run_child(spec);
    spec.argv = {apt, "install", "-y", "-q"};
    spec.argv.insert(spec.argv.end(), packages.begin(), packages.end());
    return run_child(spec).status == 0;
}

}  // namespace

void find_peers(std::string& calendar, std::string& remind, std::string& why_not) {
    calendar = find_on_path("calendar");
    remind = find_on_path("remind");
    std::vector<std::string> missing;
    if (calendar.empty()) missing.push_back("calendar");
    if (remind.empty()) missing.push_back("remind");
    if (missing.empty()) return;
    if (::geteuid() != 0) {
        why_not = "not installed, and installing them needs root (apt-get install calendar remind)";
        return;
    }
    if (!apt_install(missing)) why_not = "apt-get install calendar remind failed";
    calendar = find_on_path("calendar");
    remind = find_on_path("remind");
}

namespace {

off_t size_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

Row peer_row(const Context& cx, const std::string& name, const ChildSpec& checker, ChildSpec peer) {
    Row row;
    row.what = "peers, 1M events, 30 days: " + name;
    row.target = "<= 0.2";
    peer.out = cx.work + "/peer.out";
    const PairCosts costs = run_pair(checker, peer, std::min(cx.runs, kMaxPeerRuns));
    const double ours = median(wall_of(costs.a)), theirs = median(wall_of(costs.b));
    row.ours = ms_text(ours);
    row.reference = ms_text(theirs) + " " + name;
    row.ratio = ratio_text(ours / theirs);
    row.met = ours / theirs <= 0.2 ? Met::kYes : Met::kNo;
    if (costs.first_b.status != 0)
        row.note = name + " ended with status " + std::to_string(costs.first_b.status);
    else if (size_of(peer.out) != 0)
        row.note = name + " listed events: the converted file is not what the checker reads";
    if (!row.note.empty()) row.met = Met::kNo;
    return row;
}

}  // namespace

std::vector<Row> peer_rows(const Context& cx) {
    std::string calendar, remind, why_not;
    find_peers(calendar, remind, why_not);

    // The checker gets a name without a directory: "/..." would be an option.
    const std::string vnt = "peers.vnt", cal = cx.work + "/peers.calendar",
                      rem = cx.work + "/peers.rem";
    write_events(cx.work + "/" + vnt, EventFormat::kWatchdue, kEvents, cx.today);
    ChildSpec checker;
    checker.argv = {cx.duewatch, vnt, "/30"};
    checker.env = {{"DOSCON_KEYS", cx.esc_keys}};
    checker.cwd = cx.work;

    std::vector<Row> rows;
    if (calendar.empty()) {
        rows.push_back({"peers: calendar -A 30", "", "", "", "<= 0.2", Met::kSkipped, "calendar " + why_not});
    } else {
        write_events(cal, EventFormat::kBsdCalendar, kEvents, cx.today);
        ChildSpec peer;
        peer.argv = {calendar, "-f", cal, "-A", "30"};
        peer.cwd = cx.work;
        rows.push_back(peer_row(cx, "calendar -f FILE -A 30", checker, peer));
    }
    if (remind.empty()) {
        rows.push_back({"peers: remind -n", "", "", "", "<= 0.2", Met::kSkipped, "remind " + why_not});
    } else {
        write_events(rem, EventFormat::kRemind, kEvents, cx.today);
        ChildSpec peer;
        peer.argv = {remind, "-n", rem};
        peer.cwd = cx.work;
        rows.push_back(peer_row(cx, "remind -n FILE", checker, peer));
    }
    return rows;
}

}  // namespace bench
