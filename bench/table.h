// The benchmark's result table: one row per measurement, printed as plain
// columns for the terminal or as a Markdown table for RESULTS.md.
#pragma once

#include <string>
#include <vector>

namespace bench {

enum class Met { kYes, kNo, kNoTarget, kSkipped };

struct Row {
    std::string what;       // what was measured
    std::string ours;       // our program's figure
    std::string reference;  // the figure it is compared with, and what that is
    std::string ratio;      // ours against the reference
    std::string target;
    Met met = Met::kNoTarget;
    std::string note;       // printed under the table when not empty
};

void print_table(const std::vector<Row>& rows, bool markdown);

// "12.3 ms", "3.9 MB", "1.23": the figures as the table shows them.
std::string ms_text(double ms);
std::string mb_text(double bytes);
std::string ratio_text(double r);

}  // namespace bench
