/*
 * Runs two programs in alternation, so that a change in the machine's load falls on both sides,
 * and extracts wall times and file sizes for the rows.
 */
#include "bench/rows.h"

#include <sys/stat.h>

namespace bench {

PairCosts run_pair(const ChildSpec& a, const ChildSpec& b, int runs,
                   const std::function<void()>& before) {
    auto one = [&](const ChildSpec& spec) {
        // Outside run_child(), so the hook's own time does not enter the costs.
        if (before) before();
        return run_child(spec);
    };
    PairCosts costs;
    costs.first_a = one(a);
    costs.first_b = one(b);
    for (int i = 0; i < runs; ++i) {
        costs.a.push_back(one(a));
        costs.b.push_back(one(b));
    }
    return costs;
}

std::vector<double> wall_of(const std::vector<ChildCost>& costs) {
    std::vector<double> v;
    for (const auto& c : costs) v.push_back(c.wall_ms);
    return v;
}

off_t size_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

}  // namespace bench
