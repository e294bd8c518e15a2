// Handing the terminal back below the screen: what the tree's first program
// sends when the tree ends, by any way, and when it stops, so that the
// shell's next line starts below the last row in use and in the terminal's
// own colours, never on the screen's rule or help line.
#pragma once

#include <cstddef>

#include "console/segment.h"

namespace con {

// The screen the hand-back is measured on: the owner's segment, set once the
// terminal is taken over.
void set_handback_screen(const Segment* seg);

// Writes into `out` (at most `size` bytes) the hand-back: default colours,
// the cursor at the start of the line below the last row that holds text or
// a background colour (the top when none does), everything from there to the
// end of the terminal erased in the default colours, the cursor shown.
// Returns the length. Async-signal-safe: reads the segment, allocates nothing.
std::size_t handback_bytes(char* out, std::size_t size);

}  // namespace con
