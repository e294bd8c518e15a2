// Start-up: from the start of the checker on the example data to its first
// wait for a key (its first snapshot, headless), against /bin/true.
#include "bench/rows.h"

namespace bench {

std::vector<Row> startup_rows(const Context& cx) {
    ChildSpec checker;
    checker.argv = {cx.duewatch, "DUEWATCH.VNT", "CALENDAR.VNT", "/90"};
    checker.mark_file = cx.work + "/startup.snap";
    checker.env = {{"DOSCON_KEYS", cx.esc_keys}, {"DOSCON_SNAP", checker.mark_file}};
    checker.cwd = cx.diskette;
    ChildSpec nothing;
    nothing.argv = {"/bin/true"};

    const PairCosts costs = run_pair(checker, nothing, 2 * cx.runs + 1);
    std::vector<double> first_wait;
    for (const auto& c : costs.a) first_wait.push_back(c.mark_ms);
    const double ours = median(first_wait), theirs = median(wall_of(costs.b));

    Row row;
    row.what = "start-up to the first wait, example data /90";
    row.ours = ms_text(ours);
    row.reference = ms_text(theirs) + " /bin/true";
    row.ratio = "+" + ms_text(ours - theirs);
    row.target = "reported";
    if (costs.first_a.mark_ms < 0) {
        row.met = Met::kNo;
        row.note = "the checker never waited for a key";
    }
    return {row};
}

}  // namespace bench
