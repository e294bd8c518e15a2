// A machine of temporary drives for the DOS service tests: C: and D: are
// fresh host folders (D: read-only), C: is current at its root. The program's
// own machine and working directory come back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/dos.h"
#include "console/machine.h"
#include "harness/files.h"

namespace dos_test {

namespace fs = std::filesystem;

using harness::read_file;
using harness::set_dos_attributes;
using harness::write_file;

class DosMachine : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = dos::machine();
        saved_cwd_ = fs::current_path();
        std::string name = (fs::path(DOS_FIXTURE_DIR) / "fixture-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        top_ = name;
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
        std::error_code ignored;
        for (const auto& e : fs::recursive_directory_iterator(top_, ignored))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(top_, ignored);
    }

    static void mount(dos::Machine& m, int drive, const fs::path& root, bool readonly) {
        m.drives[drive].mounted = true;
        m.drives[drive].root = root.string();
        m.drives[drive].cwd = "\\";
        m.drives[drive].readonly = readonly;
    }

    fs::path top_, c_, d_;

private:
    dos::Machine saved_;
    fs::path saved_cwd_;
};

}  // namespace dos_test
