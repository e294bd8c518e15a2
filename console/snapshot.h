// Screens of headless runs: the snapshot records appended to the file named
// by DOSCON_SNAP (format in tests/README.md) and the final screen as text.
#pragma once

#include <string>

#include "console/screen_cells.h"

namespace con {

// One row as UTF-8 glyphs, all 80 of them.
std::string row_utf8(const ScreenCells& s, int row);

// A record "=== <kind> <program>", "cursor <col> <row>", 25 "t <glyphs>"
// lines, 25 "a <160 hex digits>" lines and "===".
std::string snapshot_record(const ScreenCells& s, const char* kind, const char* program);
// Appends the record to `path` in one write; false when that failed.
bool append_snapshot(const char* path, const ScreenCells& s, const char* kind, const char* program);

// The screen as plain text: rows with trailing blanks removed, trailing
// empty rows dropped, each row ending in "\n"; the glyphs in UTF-8, or as
// their ASCII stand-ins.
std::string screen_text(const ScreenCells& s, bool utf8 = true);

}  // namespace con
