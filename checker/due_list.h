// Showing the sorted due table in the list window: all at once for one to
// five entries, six at a time in the pager for more.
#pragma once

#include <cstdint>

#include "eventfile/due_table.h"

namespace checker {

// Three rows: name, days remaining (or "TODAY") and date; the note; a blank row.
void write_entry(const eventfile::DueEntry& e, int16_t today);

// The straight list or the pager; both end the run.
[[noreturn]] void show_due_list(const eventfile::DueTable& table, int16_t today);

}  // namespace checker
