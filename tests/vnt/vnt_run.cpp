#include "vnt_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/headless.h"

namespace vnt_test {

Outcome run_program(const std::string& program, const std::vector<std::string>& args,
                const std::string& cwd, const std::string& input) {
    harness::TempTree io("vnt-io-");
    const auto in = io.write("in", input), out = io.root() / "out", err = io.root() / "err";
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    harness::ChildEnv env([](const std::string& n) { return n.rfind("DOSCON_", 0) == 0; });
    std::vector<std::string> envs = env.entries();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int i = ::open(in.c_str(), O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (i < 0 || o < 0 || e < 0 || ::dup2(i, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(127);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
        ::execve(program.c_str(), harness::exec_array(argv).data(), harness::exec_array(envs).data());
        ::_exit(127);
    }
    Outcome r;
    r.status = harness::wait_for_exit(pid);
    r.out = harness::read_file(out);
    r.err = harness::read_file(err);
    return r;
}

Outcome vnt(const std::vector<std::string>& args, const std::string& cwd, const std::string& input) {
    return run_program(harness::program_path("vnt"), args, cwd, input);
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
