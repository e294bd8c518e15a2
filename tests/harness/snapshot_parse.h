// Reads the snapshot records that the console writes in headless runs.
#pragma once

#include <string>
#include <vector>

#include "harness/headless.h"

namespace harness {

// Appends the "wait" records to `waits` and puts the "end" record in
// `final` (left blank when the program ended without one).
void parse_snapshots(const std::string& text, std::vector<Screen>* waits, Screen* final);

}  // namespace harness
