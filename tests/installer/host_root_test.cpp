// PLNSETUP on the machine without mounts, where drive C: is the host's root
// directory: from a Linux shell and from a doscmd without --mount it writes
// nothing, says how to run it inside doscmd, and ends with exit code 1.
// Run in a scratch folder that holds a PLNSETUP.EXE, so nothing but this
// refusal stands between it and an installation into the host's root.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness/files.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// What an installation into the host's root would change: C:\MOXIL, the
// launchers in C:\ and C:\AUTOEXEC.BAT.
std::map<std::string, std::string> host_root_state() {
    std::map<std::string, std::string> state;
    for (const char* name : {"/MOXIL", "/AUTOEXEC.BAT", "/PLANORIX.BAT", "/DUESOON.BAT"})
        state[name] = fs::exists(name) ? "exists: " + harness::read_file(name) : "absent";
    return state;
}

struct Start {
    const char* name;
    bool through_doscmd;
    const char* argument;
    char drive;  // named in the suggested command
};

void PrintTo(const Start& c, std::ostream* os) { *os << c.name; }

class HostRoot : public ::testing::TestWithParam<Start> {};

TEST_P(HostRoot, InstallsNothingAndSaysHow) {
    const Start& c = GetParam();
    const harness::TempTree scratch("hostroot-");
    const fs::path diskette = scratch.dir("diskette");
    fs::copy_file(harness::program_path("plnsetup"), diskette / "PLNSETUP.EXE");
    const std::set<std::string> before = harness::names_below(scratch.root());
    const std::map<std::string, std::string> root_before = host_root_state();

    harness::Options o;
    o.cwd = diskette.string();
    // No keys: were the refusal gone, the run would end at the confirmation
    // prompt, before it copies anything into the host's root.
    const std::string command = std::string("PLNSETUP ") + c.argument;
    std::string program = (diskette / "PLNSETUP.EXE").string();
    if (c.through_doscmd) {
        program = harness::program_path("doscmd");
        o.args = {"/C", command};
    } else {
        o.args = {c.argument};
    }
    const harness::Result r = harness::run(program, o);

    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_TRUE(r.waits.empty()) << r.final.dump();
    const std::string suggestion = std::string("    doscmd --mount A=") + fs::canonical(diskette).string() +
                                   " --readonly A \\\n           --mount " + c.drive +
                                   "=DIR /C \"PLNSETUP " + c.drive + ":\"\n";
    // From a shell on standard error alone; inside doscmd on the shared
    // screen, which a headless run writes to standard error at its end.
    EXPECT_NE(r.err.find("PLNSETUP installs nothing there"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(suggestion), std::string::npos) << r.err;
    if (!c.through_doscmd) {
        EXPECT_EQ(r.err.find("MOXIL PLANORIX installation utility"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("plnsetup: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(harness::names_below(scratch.root()), before);
    EXPECT_EQ(host_root_state(), root_before);
}

INSTANTIATE_TEST_SUITE_P(Starts, HostRoot, ::testing::Values(
    Start{"from_a_shell", false, "C:", 'C'},
    Start{"from_a_shell_for_drive_d", false, "d", 'D'},
    Start{"from_a_shell_without_a_drive", false, "", 'C'},
    Start{"from_doscmd_without_mounts", true, "C:", 'C'}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
