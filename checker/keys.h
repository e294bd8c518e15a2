// Key reads the checker's waits use.
#pragma once

namespace checker {

// Reads and drops every key that is already waiting.
void discard_pending_keys();

// Waits for one key: its character code, or 256 plus its scan code when the
// first byte read is 0.
int read_extended_key();

}  // namespace checker
