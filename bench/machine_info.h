// The machine a benchmark ran on: processors, CPU model, kernel and date.
#pragma once

#include <string>

namespace bench {

// One line, e.g. "15 processors, AMD EPYC, Linux 6.1.0, 2026-12-22 13:50 UTC".
std::string machine_summary();

}  // namespace bench
