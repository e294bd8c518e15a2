// The benchmarks side by side: runs every row and prints one table.
//
//   run_bench [--runs N] [--dir DIR] [--only ROW,...] [--markdown]
//
// --runs: timed runs of each side per row (default 7; slow rows take fewer).
// --dir: where the scratch directory goes (default $TMPDIR or /tmp, unless
// that is a tmpfs; then beside this program, on a disk).
// --only: just these rows (scan, peers, render, copy, batch, waiting,
//         start-up, vnt, vnt-memory, vnt-inputs).
// --markdown: the table as Markdown, for RESULTS.md.
#include <sys/vfs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/bench_data.h"
#include "bench/machine_info.h"
#include "bench/rows.h"

namespace {

constexpr long kTmpfsMagic = 0x01021994;

bool is_tmpfs(const std::string& dir) {
    struct statfs fs {};
    return ::statfs(dir.c_str(), &fs) == 0 && fs.f_type == kTmpfsMagic;
}

std::string scratch_parent(const std::string& asked) {
    if (!asked.empty()) return asked;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp && *tmp ? tmp : "/tmp";
    if (is_tmpfs(dir)) dir = std::filesystem::path(bench::built_program("")).parent_path().string();
    return dir;
}

std::string make_scratch(const std::string& parent) {
    std::string templ = parent + "/duewatch-bench-XXXXXX";
    if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a directory in " + parent);
    return templ;
}

int usage() {
    std::fputs("usage: run_bench [--runs N] [--dir DIR] [--only ROW,...] [--markdown]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Context cx;
    std::string dir, only;
    bool markdown = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--markdown") {
            markdown = true;
        } else if (a == "--runs" && i + 1 < argc) {
            cx.runs = std::atoi(argv[++i]);
            if (cx.runs < 1 || cx.runs > 100) return usage();
        } else if (a == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only = std::string(",").append(argv[++i]).append(",");
        } else {
            return usage();
        }
    }

    try {
        cx.work = make_scratch(scratch_parent(dir));
        cx.duewatch = bench::built_program("duewatch");
        cx.doscmd = bench::built_program("doscmd");
        cx.vnt = bench::built_program("vnt");
        cx.diskette = bench::built_program("diskette");
        cx.today = bench::local_today();
        cx.esc_keys = cx.work + "/esc.keys";
        std::ofstream(cx.esc_keys) << "<Esc>\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "run_bench: %s\n", e.what());
        return 1;
    }

    std::printf("Machine: %s\nScratch directory: %s (%s)\n\n", bench::machine_summary().c_str(),
                cx.work.c_str(), is_tmpfs(cx.work) ? "tmpfs" : "disk");
    std::fflush(stdout);

    using RowFn = std::vector<bench::Row> (*)(const bench::Context&);
    const std::pair<const char*, RowFn> parts[] = {
        {"scan", bench::scan_rows},     {"peers", bench::peer_rows}, {"render", bench::render_rows},
        {"copy", bench::copy_rows},     {"batch", bench::batch_rows}, {"waiting", bench::wait_rows},
        {"start-up", bench::startup_rows}, {"vnt", bench::vnt_rows},
        {"vnt-memory", bench::vnt_memory_rows}, {"vnt-inputs", bench::vnt_input_rows}};
    std::vector<bench::Row> rows;
    for (const auto& [name, fn] : parts) {
        if (!only.empty() && only.find(std::string(",").append(name).append(",")) == std::string::npos) continue;
        std::fprintf(stderr, "run_bench: %s ...\n", name);
        try {
            for (auto& r : fn(cx)) rows.push_back(std::move(r));
        } catch (const std::exception& e) {
            rows.push_back({name, "", "", "", "", bench::Met::kSkipped, e.what()});
        }
    }
    bench::print_table(rows, markdown);

    std::error_code ec;
    std::filesystem::remove_all(cx.work, ec);
    return 0;
}
