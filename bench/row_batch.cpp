// Batch lines: doscmd running a batch file whose first line is 100 MB long
// against the same batch file with a short first line. A line is read up to
// DOS's 127 characters and the rest skipped, so peak memory stays flat.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "bench/rows.h"

namespace bench {
namespace {

// 100 * 1048576 = 104857600 bytes, not counting the "@REM " in front.
constexpr std::uint64_t kLineBytes = 100ull << 20;
constexpr int kMaxRuns = 3;

// Writes the line in pieces of 1 MiB, so this process never holds all of it: 100 MiB takes 100
// pieces and no rest, 10 bytes take no piece and a rest of 10. The @ signs keep the commands from
// being echoed, which said_done() relies on.
void write_batch(const std::string& path, std::uint64_t first_line_bytes) {
    std::ofstream out(path, std::ios::binary);
    out << "@REM ";
    const std::string chunk(1 << 20, 'x');
    for (std::uint64_t i = 0; i < first_line_bytes / chunk.size(); ++i) out << chunk;
    out << std::string(first_line_bytes % chunk.size(), 'x');
    out << "\r\n@ECHO DONE\r\n";
}

// The whole output has to match. A tail of the long line run as a command, or an echoed line,
// would add text and fail the check.
bool said_done(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str() == "DONE\r\n";
}

// The output file is named after the batch file, so the two programs of the pair do not overwrite
// each other's.
ChildSpec run_batch(const Context& cx, const std::string& name) {
    ChildSpec spec;
    spec.argv = {cx.doscmd, "--mount", "C=" + cx.work, "/C", name};
    spec.cwd = cx.work;
    spec.out = cx.work + "/" + name + ".out";
    return spec;
}

}  // namespace

std::vector<Row> batch_rows(const Context& cx) {
    write_batch(cx.work + "/LONG.BAT", kLineBytes);
    write_batch(cx.work + "/SHORT.BAT", 10);
    const ChildSpec long_line = run_batch(cx, "LONG"), short_line = run_batch(cx, "SHORT");
    const PairCosts costs = run_pair(long_line, short_line, std::min(cx.runs, kMaxRuns));
    // Has to read the outputs before the loop below deletes them.
    const bool done = said_done(long_line.out) && said_done(short_line.out);
    for (const char* name : {"LONG.BAT", "SHORT.BAT", "LONG.out", "SHORT.out"})
        ::unlink((cx.work + "/" + name).c_str());

    std::vector<long> long_rss, short_rss;
    for (const auto& c : costs.a) long_rss.push_back(c.max_rss_kb);
    for (const auto& c : costs.b) short_rss.push_back(c.max_rss_kb);
    // ru_maxrss counts in units of 1024 bytes on Linux, so this gives bytes.
    const double big = static_cast<double>(median(long_rss)) * 1024;
    const double little = static_cast<double>(median(short_rss)) * 1024;
    Row row;
    row.what = "batch, peak memory, a 100 MB line / a short one";
    row.ours = mb_text(big) + " / " + mb_text(little);
    row.reference = "the short line (" + ms_text(median(wall_of(costs.a))) + " to read the long one)";
    row.ratio = ratio_text(big / little);
    row.target = "flat (<= 1.05)";
    // Memory alone is not enough, since a run that stopped early could look flat. With both
    // outputs right, 4200 KiB against 4096 gives 1.025 and passes; 4400 gives 1.074 and does not.
    row.met = done && big / little <= 1.05 ? Met::kYes : Met::kNo;
    if (!done) row.note = "a batch file did not run to its ECHO";
    return {row};
}

}  // namespace bench
