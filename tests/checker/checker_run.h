// Running duewatch headless on data files written into a scratch folder.
#pragma once

#include <string>
#include <vector>

#include "harness/event_data.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"

namespace checker_test {

using Event = harness::DataEvent;

// The text of an event data file holding one block per event.
inline std::string vnt(const std::vector<Event>& events) { return harness::event_data_file(events); }

// A scratch folder for data files, removed with its contents when it goes.
struct ScratchDir : harness::TempTree {
    ScratchDir() : TempTree("duewatch-test-") {}
};

// Runs duewatch in `dir` with the date pinned. With `stdout_file`, its
// standard output is redirected to that file of `dir` inside the emulated
// machine: the checker runs as a program that another program of the tree
// started (con_probe run), so that standard output is DOS redirection and
// not the listing that a checker of its own writes there.
harness::Result run_checker(const ScratchDir& dir, std::vector<std::string> args,
                            std::vector<std::string> keys, const std::string& date,
                            const std::string& stdout_file = "");

// Rows first..last joined with "\n", trailing blanks and trailing empty
// rows removed.
std::string block(const harness::Screen& s, int first, int last);

// Text of columns first..last (1-based) of a row of ASCII glyphs.
std::string cols(const harness::Screen& s, int row, int first, int last);

// The screen's rows, for failure messages.
std::string show(const harness::Result& r);

}  // namespace checker_test
