// vnt import on very long and hostile calendars (vnt/hostile_calendars.h,
// the inputs the fault tests bound): texts of 20 MB, tens of thousands of
// changed, added and excluded occurrences, time zones whose rules recur
// every second, minute, hour or day from the year 1. Each is to take a few
// seconds at most: time close to linear in the calendar's length.
#include <fstream>
#include <string>

#include "bench/rows.h"
#include "vnt/hostile_calendars.h"

namespace bench {
namespace {

constexpr double kTargetMs = 3000;

}  // namespace

std::vector<Row> vnt_input_rows(const Context& cx) {
    std::vector<Row> rows;
    for (const vnt::HostileCalendar& in : vnt::hostile_calendars()) {
        const std::string path = cx.work + "/vnt-input.ics";
        {
            std::ofstream f(path, std::ios::binary);
            f << in.make();
        }
        ChildSpec import;
        import.argv = {cx.vnt, "import", "--from", "2026-01-01", path};
        std::vector<ChildCost> costs;
        const ChildCost first = run_child(import);
        for (int i = 0; i < std::min(cx.runs, 3); ++i) costs.push_back(run_child(import));
        Row row;
        row.what = std::string("vnt import, ") + in.what + " (" + mb_text(static_cast<double>(size_of(path))) + ")";
        const double ms = median(wall_of(costs));
        std::vector<long> rss;
        for (const ChildCost& c : costs) rss.push_back(c.max_rss_kb);
        row.ours = ms_text(ms);
        row.reference = mb_text(static_cast<double>(median(rss)) * 1024) + " peak memory";
        row.target = "< 3 s";
        row.met = first.status == 0 && ms < kTargetMs ? Met::kYes : Met::kNo;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bench
