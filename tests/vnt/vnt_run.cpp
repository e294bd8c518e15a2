/*
 * Runs a program once through the harness and hands back its exit code, standard output and
 * standard error. Both vnt() and ics_occurrences() go through run_program(): the first puts a time
 * zone into the environment, the second turns a failing reader into an exception, so its callers
 * get the output alone.
 */
#include "vnt_run.h"

#include <stdexcept>

#include "harness/files.h"
#include "harness/headless.h"

namespace vnt_test {

Outcome run_program(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                    const std::string& input, const std::vector<std::pair<std::string, std::string>>& env) {
    // Input and output lie in a folder apart from cwd, so a test that lists its scratch folder
    // doesn't find them there.
    const harness::TempTree io("vnt-io-");
    harness::Options o;
    o.args = args;
    o.cwd = cwd;
    o.stdin_file = io.write("in", input).string();
    o.stdout_file = (io.root() / "out").string();
    o.env = env;
    const harness::Result r = harness::run(program, o);
    return {r.exit_code, harness::read_file(o.stdout_file), r.err};
}

Outcome vnt(const std::vector<std::string>& args, const std::string& cwd, const std::string& input,
            const std::vector<std::pair<std::string, std::string>>& env) {
    // The viewer's zone that import dates times in: UTC unless a test
    // chooses one, whatever the machine's is.
    std::vector<std::pair<std::string, std::string>> all = {{"TZ", "UTC"}};
    // Added behind the default, so a TZ from the test comes later in the list than UTC.
    all.insert(all.end(), env.begin(), env.end());
    return run_program(harness::program_path("vnt"), args, cwd, input, all);
}

std::string ics_occurrences(const std::vector<std::string>& args) {
    std::vector<std::string> all = {std::string(TESTS_DIR) + "/vnt/ics_occurrences.py"};
    all.insert(all.end(), args.begin(), args.end());
    const Outcome r = run_program(TEST_PYTHON, all);
    if (r.status != 0)
        throw std::runtime_error("the Python reader failed (it needs Debian's python3-icalendar "
                                 "and python3-recurring-ical-events):\n" + r.err);
    return r.out;
}

std::string calendar_path(const std::string& name) {
    return std::string(TESTS_DIR) + "/vnt/calendars/" + name;
}

}  // namespace vnt_test
