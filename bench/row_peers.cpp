// Peers: the same events in the formats of BSD calendar and of remind, each
// program asked for the next 30 days, against the checker with a 30-day
// window. make bench installs both (tools/install-deps bench).

#include "bench/bench_data.h"
#include "bench/rows.h"

namespace bench {
namespace {

constexpr int kEvents = 1000000;
// Other programs are slower to read a million events; fewer runs will do,
// though not so few that one slow moment of a shared machine makes the median.
constexpr int kMaxPeerRuns = 5;

}  // namespace

void find_peers(std::string& calendar, std::string& remind, std::string& why_not) {
    calendar = find_on_path("calendar");
    remind = find_on_path("remind");
    if (calendar.empty() || remind.empty())
        why_not = "not installed (tools/install-deps bench installs it, as make bench does)";
}

namespace {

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
