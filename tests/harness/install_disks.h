// The drives of a whole installation, in a temporary folder that goes away
// with the object: A: a copy of the built diskette image, C: a hard disk
// with C:\DOS and a C:\AUTOEXEC.BAT whose PATH line names it, and D: an
// empty folder once asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "console/dos/machine.h"
#include "harness/temp_tree.h"

namespace harness {

class InstallDisks {
public:
    // `prefix` names the temporary folder.
    explicit InstallDisks(const std::string& prefix);

    const std::filesystem::path& root() const { return tree_.root(); }
    const std::filesystem::path& a() const { return a_; }
    const std::filesystem::path& c() const { return c_; }
    const std::filesystem::path& d();  // made on first use

    // The machine a program started on these drives inherits: A:, C: and
    // D: (once made) mounted, each with `free_bytes` free and read-only when
    // its letter is in `readonly`; A: current, the date 2026-12-22. The
    // drives' root descriptors stay open as long as this object, so a
    // program started with the machine's encoding inherits them.
    dos::Machine machine(int64_t free_bytes, const std::string& readonly = "") const;

private:
    TempTree tree_;
    mutable dos::Drive mounted_[dos::kDrives];  // each folder mounted once

protected:
    std::filesystem::path a_, c_, d_;  // d_ empty until made
};

}  // namespace harness
