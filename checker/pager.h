// The pager: six due entries at a time in the list window, a double rule and
// a help line below it, paged with Home, PgUp, PgDn and End until Esc.
#pragma once

#include <cstdint>

#include "eventfile/due_table.h"

namespace checker {

// For a table of six or more entries. Esc ends the run.
[[noreturn]] void run_pager(const eventfile::DueTable& table, int16_t today);

}  // namespace checker
