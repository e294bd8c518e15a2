// Calendars that once made vnt import run for minutes or fill the memory:
// time zones whose rules recur every second, minute, hour or day from the
// year 1 (which libical alone would expand without end), texts of 20 MB,
// tens of thousands of changed, added and excluded occurrences. Made here
// for the fault tests, which bound import's time and memory on each, and
// for the benchmarks, which measure them; no program reads them.
#pragma once

#include <span>
#include <string>

namespace vnt {

struct HostileCalendar {
    const char* what;       // "a summary of 20 MB"
    std::string (*make)();  // the calendar's text, CR LF
};

// Every one of them, each with occurrences from 1 January 2026 on.
std::span<const HostileCalendar> hostile_calendars();

}  // namespace vnt
