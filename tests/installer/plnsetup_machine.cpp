/*
 * Prepares a diskette folder and a hard disk folder in one temporary tree and runs commands on
 * them through doscmd with a fixed date. Files are put on the disk before a run and read back
 * after it, straight through the host folders. The two row builders give the text that tests
 * expect on the installer's screen.
 */
#include "plnsetup_machine.h"

#include "harness/diskette.h"
#include "harness/doscmd.h"

namespace plnsetup_test {

Machine::Machine(bool whole_diskette) {
    diskette_ = tree_.dir("diskette");
    disk_ = tree_.dir("disk");
    if (whole_diskette)
        harness::copy_diskette(diskette_);
    else
        fs::copy_file(harness::program_path("plnsetup"), diskette_ / "PLNSETUP.EXE");
}

void Machine::write_disk(const std::string& name, const std::string& bytes) const {
    harness::write_file(disk_ / name, bytes);
}

std::string Machine::read_disk(const std::string& name) const { return harness::read_file(disk_ / name); }

harness::Result Machine::run(const std::string& command, const std::vector<std::string>& keys,
                             const std::vector<std::string>& machine, const fs::path& start) const {
    harness::Options options;
    options.args = harness::mount_options({{'A', diskette_}, {'C', disk_}});
    options.args.insert(options.args.end(), {"--date", "2026-12-22"});
    // A caller's list replaces the default one entirely, so it has to give the free space of C:
    // itself where that matters.
    options.args.insert(options.args.end(), machine.begin(), machine.end());
    options.keys = keys;
    options.cwd = start.empty() ? tree_.root().string() : start.string();
    return harness::run_doscmd(options, command);
}

std::string frame_rows() {
    return "           ***      MOXIL PLANORIX installation utility      ***\n"
           "\n"
           "   Status\n"
           "   " + std::string(70, '=');
}

std::string verify_row(char drive) {
    return std::string("   Verify: Installation on drive ") + drive + ":  Is this OK [Y/N]?";
}

}  // namespace plnsetup_test
