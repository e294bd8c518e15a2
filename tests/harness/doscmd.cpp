/*
 * Turns mounts and a command into doscmd's command line and hands the run to the headless runner.
 */
#include "harness/doscmd.h"

namespace harness {

std::vector<std::string> mount_options(const std::vector<Mount>& mounts) {
    std::vector<std::string> args;
    for (const Mount& m : mounts) {
        args.push_back("--mount");
        args.push_back(std::string(1, m.drive) + "=" + m.dir.string());
    }
    return args;
}

// `options` is a copy, so the added arguments do not reach the caller's object.
Result run_doscmd(Options options, const std::string& command) {
    if (!command.empty()) {
        options.args.push_back("/C");
        options.args.push_back(command);
    }
    return run(program_path("doscmd"), options);
}

}  // namespace harness
