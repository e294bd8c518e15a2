// A machine for whole installations: drive A: holds a copy of the built
// diskette image, drive C: a hard disk whose C:\AUTOEXEC.BAT names C:\DOS on
// its PATH line (and C:\DOS is there). Both live in a temporary folder that
// goes away with the fixture; a drive D: can be added.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness/diskette.h"
#include "harness/files.h"
#include "harness/headless.h"
#include "harness/moxil_launchers.h"
#include "harness/install_disks.h"

namespace install_test {

namespace fs = std::filesystem;

using harness::kDuesoonBat;
using harness::kPlanorixBat;

// A settings file as the installer leaves it: its first 109 bytes, zeros
// where it was shorter, and the four flag bytes set.
std::string refreshed(std::string settings);

// Keys of an untouched installation from C:\AUTOEXEC.BAT with a PATH line:
// Y, the install directory, the batch directory, the two release-note pauses
// and Esc for the checker's pager.
std::vector<std::string> default_keys();

// D: is mounted once made.
class Machine : public harness::InstallDisks {
public:
    Machine() : InstallDisks("install-") {}

    // Runs `command` inside doscmd with the drives mounted, A: current and
    // the date pinned; `options` are further doscmd options.
    harness::Result install(const std::vector<std::string>& keys,
                            const std::vector<std::string>& options = {},
                            const std::string& command = "PLNSETUP C:") const;

    // Runs a host program straight on this machine, A: current, without
    // doscmd; `env` is added to its environment.
    harness::Result run(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& keys,
                        const std::vector<std::pair<std::string, std::string>>& env = {}) const;
};

using harness::read_file;
using harness::write_file;

// Every file below `dir`, hidden host names included, by its path relative
// to `dir` in upper case (DOS does not tell the cases apart).
std::map<std::string, std::string> files_below(const fs::path& dir);

// The program that waited at `screen`, lower case, without ".EXE".
std::string waiting_program(const harness::Screen& screen);

// The first row of the screen that begins with `text`, or 0.
int row_starting(const harness::Screen& screen, const std::string& text);

// Checks that `dir` holds exactly the files `expected` (names as
// files_below gives them), each byte for byte.
void expect_files(const fs::path& dir, const std::map<std::string, std::string>& expected);

using harness::diskette_file;

}  // namespace install_test
