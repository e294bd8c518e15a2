/*
 * Turns the finished rows into text on standard output, as Markdown or as aligned columns. The row
 * functions format their figures with the helpers here, so print_table() handles only strings.
 * Notes follow the table, each led by its row's name.
 */
#include "bench/table.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace bench {
namespace {

const char* met_text(Met m) {
    switch (m) {
    case Met::kYes: return "yes";
    case Met::kNo: return "NO";
    case Met::kNoTarget: return "-";
    case Met::kSkipped: return "skipped";
    }
    // Reached only by a value outside the enumerators.
    return "-";
}

std::string printed(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

}  // namespace

// Short times keep a second decimal: 9.5 prints as 9.50 ms, 12.34 as 12.3 ms.
std::string ms_text(double ms) { return printed(ms < 10 ? "%.2f ms" : "%.1f ms", ms); }
// Decimal megabytes, so 8 * 1024 * 1024 bytes print as 8.4 MB.
std::string mb_text(double bytes) { return printed("%.1f MB", bytes / 1e6); }
std::string ratio_text(double r) { return printed(r < 0.1 ? "%.3f" : "%.2f", r); }

void print_table(const std::vector<Row>& rows, bool markdown) {
    using Cells = std::array<std::string, 6>;
    std::vector<Cells> lines;
    lines.push_back({"measurement", "ours", "reference", "ratio", "target", "met"});
    for (const Row& r : rows) lines.push_back({r.what, r.ours, r.reference, r.ratio, r.target, met_text(r.met)});

    if (markdown) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string line = "|";
            for (const auto& cell : lines[i]) line += " " + cell + " |";
            std::puts(line.c_str());
            if (i == 0) std::puts("|---|---|---|---|---|---|");
        }
    } else {
        // Widths need a pass over all lines, header included, before the first is printed.
        std::array<std::size_t, 6> width{};
        for (const auto& l : lines)
            for (std::size_t c = 0; c < l.size(); ++c) width[c] = std::max(width[c], l[c].size());
        for (const auto& l : lines) {
            std::string line;
            for (std::size_t c = 0; c < l.size(); ++c) {
                line += l[c];
                // The last column gets no padding, which avoids trailing blanks.
                if (c + 1 < l.size()) line += std::string(width[c] - l[c].size() + 2, ' ');
            }
            std::puts(line.c_str());
        }
    }
    bool first = true;
    for (const Row& r : rows) {
        if (r.note.empty()) continue;
        // The blank line appears once, and only if some row has a note.
        if (first) std::puts("");
        first = false;
        std::printf("%s%s: %s\n", markdown ? "- " : "", r.what.c_str(), r.note.c_str());
    }
}

}  // namespace bench
