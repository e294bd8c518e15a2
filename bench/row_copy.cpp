// Copy: the interpreter's COPY of a 256 MB file against cp, on the disk
// that holds the scratch directory. Every run starts from synced caches
// with the source file cached and no copy present.
#include <unistd.h>

#include "bench/bench_data.h"
#include "bench/rows.h"

namespace bench {
namespace {

constexpr std::uint64_t kBytes = 256ull << 20;
constexpr int kMaxRuns = 5;

}  // namespace

std::vector<Row> copy_rows(const Context& cx) {
    const std::string cp = find_on_path("cp");
    Row row;
    row.what = "copy, 256 MB file";
    row.target = "<= 1.2";
    if (cp.empty()) {
        row.met = Met::kSkipped;
        row.note = "cp is not installed";
        return {row};
    }
    const std::string source = cx.work + "/BIG.DAT";
    const std::string by_copy = cx.work + "/COPIED.DAT", by_cp = cx.work + "/cp-copy.dat";
    write_filler(source, kBytes);

    ChildSpec copy;
    copy.argv = {cx.doscmd, "--mount", "C=" + cx.work, "/C", "COPY BIG.DAT COPIED.DAT"};
    copy.cwd = cx.work;
    ChildSpec plain;
    plain.argv = {cp, source, by_cp};
    auto fresh = [&] {
        ::unlink(by_copy.c_str());
        ::unlink(by_cp.c_str());
        ::sync();
    };
    fresh();
    const bool copied = run_child(copy).status == 0 && size_of(by_copy) == static_cast<off_t>(kBytes);
    const PairCosts costs = run_pair(copy, plain, std::min(cx.runs, kMaxRuns), fresh);
    fresh();
    ::unlink(source.c_str());

    const double ours = median(wall_of(costs.a)), theirs = median(wall_of(costs.b));
    row.ours = ms_text(ours) + " doscmd /C COPY";
    row.reference = ms_text(theirs) + " cp";
    row.ratio = ratio_text(ours / theirs);
    row.met = copied && ours / theirs <= 1.2 ? Met::kYes : Met::kNo;
    if (!copied) row.note = "COPY did not produce a whole copy";
    return {row};
}

}  // namespace bench
