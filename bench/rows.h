// The benchmark's rows. Each row runs our program and what it is compared
// with alternately, several times, in this one run, and reports medians.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/table.h"

namespace bench {

struct Context {
    std::string work;      // scratch directory on a disk, removed at the end
    std::string diskette;  // the built diskette folder with the example data files
    std::string duewatch, doscmd, vnt;
    std::string esc_keys;  // a key script that answers the first wait with Esc
    int runs = 7;          // timed runs of each side
    std::chrono::year_month_day today;
};

template <class T>
T median(std::vector<T> v) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Runs `a` and `b` alternately `runs` times after one untimed run of each.
struct PairCosts {
    std::vector<ChildCost> a, b;
    ChildCost first_a, first_b;  // the untimed runs
};
// `before` runs ahead of every run of either side, untimed.
PairCosts run_pair(const ChildSpec& a, const ChildSpec& b, int runs,
                   const std::function<void()>& before = {});

std::vector<double> wall_of(const std::vector<ChildCost>& costs);

// The size of a file in bytes, or -1 when there is none.
off_t size_of(const std::string& path);

// The paths of BSD calendar and remind, empty where one is missing; then
// `why_not` says so, and how to install it.
void find_peers(std::string& calendar, std::string& remind, std::string& why_not);

std::vector<Row> scan_rows(const Context& cx);
std::vector<Row> peer_rows(const Context& cx);
std::vector<Row> render_rows(const Context& cx);
std::vector<Row> copy_rows(const Context& cx);
std::vector<Row> batch_rows(const Context& cx);
std::vector<Row> wait_rows(const Context& cx);
std::vector<Row> startup_rows(const Context& cx);
std::vector<Row> vnt_rows(const Context& cx);
std::vector<Row> vnt_memory_rows(const Context& cx);
std::vector<Row> vnt_input_rows(const Context& cx);

}  // namespace bench
