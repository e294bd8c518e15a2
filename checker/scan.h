// The scan over the data files of the scan list: each file's identifier
// test and event blocks, keeping in the due table the occurrences that are
// due within the window.
#pragma once

#include <cstdint>

#include "eventfile/byte_source.h"
#include "eventfile/calendar.h"
#include "checker/command_line.h"
#include "eventfile/due_table.h"

namespace checker {

// Writes the scan message, then scans every file in order; a file that
// cannot be opened or has a wrong identifier line is reported on standard
// output and skipped.
void scan_files(const ScanList& list, int16_t window, const eventfile::Calendar& cal, eventfile::DueTable& table);

// One data file's bytes: the identifier test, then the event blocks into the
// table. False, with nothing stored, when the identifier line is wrong.
bool scan_source(eventfile::ByteSource& source, int16_t window, const eventfile::Calendar& cal, eventfile::DueTable& table);

}  // namespace checker
