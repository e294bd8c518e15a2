// Scan: the checker over a large data file of which nothing is due, against
// `wc -l` on the same file, and the checker's peak memory at two file sizes.
#include <fstream>
#include <sstream>

#include "bench/bench_data.h"
#include "bench/rows.h"

namespace bench {
namespace {

constexpr int kLarge = 1000000, kSmall = 100000;

struct Scan {
    std::uint64_t bytes = 0;
    double checker_ms = 0, wc_ms = 0;
    long max_rss_kb = 0;  // median of the runs
    std::string problem;  // why the figures do not count, if they do not
};

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Scan scan(const Context& cx, int events, const std::string& wc) {
    Scan out;
    // A name without a directory: an argument that begins with "/" is an option.
    const std::string file = "scan" + std::to_string(events) + ".vnt";
    out.bytes = write_events(cx.work + "/" + file, EventFormat::kWatchdue, events, cx.today);

    ChildSpec checker;
    checker.argv = {cx.duewatch, file, "/30"};
    checker.env = {{"DOSCON_KEYS", cx.esc_keys}};
    checker.cwd = cx.work;
    checker.err = cx.work + "/scan.err";  // the final screen, checked below
    ChildSpec count;
    count.argv = {wc, "-l", file};
    count.cwd = cx.work;

    const PairCosts costs = run_pair(checker, count, cx.runs);
    out.checker_ms = median(wall_of(costs.a));
    out.wc_ms = median(wall_of(costs.b));
    std::vector<long> rss;
    for (const auto& c : costs.a) rss.push_back(c.max_rss_kb);
    out.max_rss_kb = median(rss);
    if (costs.first_a.status != 0 ||
        file_text(checker.err).find("No events found within 30 days") == std::string::npos)
        out.problem = "the checker did not end with its no-events screen";
    return out;
}

}  // namespace

std::vector<Row> scan_rows(const Context& cx) {
    const std::string wc = find_on_path("wc");
    if (wc.empty()) return {Row{"scan", "", "", "", "<= 3", Met::kSkipped, "wc is not installed"}};
    const Scan large = scan(cx, kLarge, wc);
    const Scan small = scan(cx, kSmall, wc);

    Row speed;
    speed.what = "scan, 1M events (" + mb_text(static_cast<double>(large.bytes)) + "), none due";
    speed.ours = ms_text(large.checker_ms);
    speed.reference = ms_text(large.wc_ms) + " wc -l";
    const double r = large.checker_ms / large.wc_ms;
    speed.ratio = ratio_text(r);
    speed.target = "<= 3";
    speed.met = large.problem.empty() && r <= 3 ? Met::kYes : Met::kNo;
    speed.note = large.problem;

    Row memory;
    memory.what = "scan, peak memory, 1M / 100k events";
    const double big = static_cast<double>(large.max_rss_kb) * 1024, little = static_cast<double>(small.max_rss_kb) * 1024;
    memory.ours = mb_text(big) + " / " + mb_text(little);
    memory.reference = "the 100k run";
    const double growth = big / little;
    memory.ratio = ratio_text(growth);
    memory.target = "<= 8 MB, flat (<= 1.05)";
    memory.met = small.problem.empty() && big <= 8.0 * 1024 * 1024 && growth <= 1.05 ? Met::kYes : Met::kNo;
    memory.note = small.problem;
    return {speed, memory};
}

}  // namespace bench
