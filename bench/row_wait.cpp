// Waiting: the CPU time of a whole checker run that pauses a second for a
// name it cannot find (a wait must sleep, not spin).
#include "bench/rows.h"

namespace bench {

std::vector<Row> wait_rows(const Context& cx) {
    constexpr int kMaxRuns = 3;  // each run lasts a second
    ChildSpec spec;
    spec.argv = {cx.duewatch, "NOSUCH.VNT", "DUEWATCH.VNT", "/30"};
    spec.env = {{"DOSCON_KEYS", cx.esc_keys}};
    spec.cwd = cx.diskette;
    std::vector<double> cpu, wall;
    for (int i = 0; i < std::min(cx.runs, kMaxRuns); ++i) {
        const ChildCost c = run_child(spec);
        cpu.push_back(c.cpu_ms);
        wall.push_back(c.wall_ms);
    }
    Row row;
    row.what = "waiting, a run with the 1 s pause, CPU";
    row.ours = ms_text(median(cpu)) + " CPU";
    row.reference = ms_text(median(wall)) + " wall clock";
    row.ratio = ratio_text(median(cpu) / median(wall));
    row.target = "< 20 ms CPU";
    row.met = median(wall) >= 1000 && median(cpu) < 20 ? Met::kYes : Met::kNo;
    if (median(wall) < 1000) row.note = "the run was shorter than its pause";
    return {row};
}

}  // namespace bench
