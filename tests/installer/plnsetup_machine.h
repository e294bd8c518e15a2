// A small emulated machine for running PLNSETUP inside doscmd: drive A: is a
// diskette folder holding PLNSETUP.EXE (or the whole built diskette), drive
// C: an empty hard disk folder, both in a temporary folder that goes away
// with the fixture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "harness/files.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"

namespace plnsetup_test {

namespace fs = std::filesystem;

class Machine {
public:
    explicit Machine(bool whole_diskette = false);

    const fs::path& diskette() const { return diskette_; }
    const fs::path& disk() const { return disk_; }

    // Files on drive C:, byte for byte.
    void write_disk(const std::string& name, const std::string& bytes) const;
    std::string read_disk(const std::string& name) const;

    // Runs `command` through doscmd; `machine` are further doscmd options, by
    // default C: with 1000 free clusters of 4 sectors. The host folder
    // `start` picks the current drive: A: at its root when it is empty.
    harness::Result run(const std::string& command, const std::vector<std::string>& keys,
                        const std::vector<std::string>& machine = {"--free", "C=2048000"},
                        const fs::path& start = {}) const;

private:
    harness::TempTree tree_{"plnsetup-"};
    fs::path diskette_, disk_;
};

using harness::set_dos_attributes;

// The screen rows every PLNSETUP run starts with.
std::string frame_rows();

// The prompt's text on its row (the blank after the question mark is cut).
std::string verify_row(char drive);

}  // namespace plnsetup_test
