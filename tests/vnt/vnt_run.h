// Running the built vnt (and the independent Python reader) for the tests:
// arguments, standard input, and what comes back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "harness/event_data.h"
#include "harness/temp_tree.h"

namespace vnt_test {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs `program` with `args` in `cwd`, `input` on standard input and `env`
// added to the environment, through the harness (and its deadline).
Outcome run_program(const std::string& program, const std::vector<std::string>& args,
                    const std::string& cwd = "", const std::string& input = "",
                    const std::vector<std::pair<std::string, std::string>>& env = {});

// Runs build/vnt with `args` in `cwd`, `input` on standard input, `env`
// added to the environment (TZ is UTC unless `env` sets it).
Outcome vnt(const std::vector<std::string>& args, const std::string& cwd = "", const std::string& input = "",
            const std::vector<std::pair<std::string, std::string>>& env = {});

// Runs tests/vnt/ics_occurrences.py, Debian's python3-icalendar and
// python3-recurring-ical-events, with `args`; its output, tab-separated
// lines.
std::string ics_occurrences(const std::vector<std::string>& args);

// A scratch folder for the files of one test.
struct Scratch : harness::TempTree {
    Scratch() : TempTree("vnt-test-") {}
    std::string path(const std::string& name) const { return (root() / name).string(); }
};

using Event = harness::DataEvent;

// The text of an event data file holding one block per event.
inline std::string vnt_file(const std::vector<Event>& events) { return harness::event_data_file(events); }

// A fixture of tests/vnt/calendars/.
std::string calendar_path(const std::string& name);

}  // namespace vnt_test
