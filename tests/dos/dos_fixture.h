// A machine of temporary drives for the DOS service tests: C: and D: are
// fresh host folders (D: read-only), C: is current at its root. The program's
// own machine and working directory come back afterwards, and the process is
// no child subreaper afterwards unless it was before (a program started
// here sets up the console in this process).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>

#include "console/dos/dos.h"
#include "console/dos/machine.h"
#include "console/dos/place.h"
#include "harness/files.h"
#include "harness/subreaper_guard.h"
#include "harness/temp_tree.h"

namespace dos_test {

namespace fs = std::filesystem;

using harness::read_file;
using harness::set_dos_attributes;
using harness::write_file;

// Where a place lies on the host as the kernel holds it: the path of the
// directory's descriptor, then the entry's name.
inline std::string host_of(const dos::Place& p) {
    char buf[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(p.parent());
    const ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    std::string dir = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "?";
    return p.name.empty() ? dir : dir + "/" + p.name;
}

class DosMachine : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = dos::machine();
        saved_cwd_ = fs::current_path();
        tree_.emplace("fixture-", DOS_FIXTURE_DIR);
        top_ = tree_->root();
        c_ = top_ / "c";
        d_ = top_ / "d";
        fs::create_directory(c_);
        fs::create_directory(d_);
        dos::Machine m;
        mount(m, 2, c_, false);
        mount(m, 3, d_, true);
        m.current = 2;
        dos::machine() = m;
        fs::current_path(c_);
    }

    void TearDown() override {
        dos::machine() = saved_;
        fs::current_path(saved_cwd_);
        tree_.reset();
    }

    static void mount(dos::Machine& m, int drive, const fs::path& root, bool readonly) {
        std::string why;
        ASSERT_TRUE(dos::mount_drive(&m.drives[drive], root.string(), &why)) << root << ": " << why;
        m.drives[drive].cwd = "\\";
        m.drives[drive].readonly = readonly;
    }

    fs::path top_, c_, d_;

private:
    harness::SubreaperGuard subreaper_;
    std::optional<harness::TempTree> tree_;
    dos::Machine saved_;
    fs::path saved_cwd_;
};

}  // namespace dos_test
