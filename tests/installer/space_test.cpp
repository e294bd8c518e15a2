// The free space as the installer computes it from the drive's answer, and
// the space check's lines on the screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "installer/space.h"
#include "plnsetup_machine.h"

namespace installer {
namespace {

struct SpaceCase {
    dos::DiskFree answer;  // available, total, bytes per sector, sectors per cluster
    uint32_t bytes;
    bool enough;
};

std::ostream& operator<<(std::ostream& os, const SpaceCase& c) { return os << c.bytes; }

class FreeBytes : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(FreeBytes, MultipliesInThirtyTwoBits) {
    const SpaceCase& c = GetParam();
    EXPECT_EQ(free_bytes(c.answer), c.bytes);
    EXPECT_EQ(free_bytes(c.answer) >= kRequiredSpace, c.enough);
}

INSTANTIATE_TEST_SUITE_P(Answers, FreeBytes, ::testing::Values(
    SpaceCase{{1000, 5000, 512, 4}, 2048000, true},
    SpaceCase{{390, 5000, 512, 2}, 399360, false},
    SpaceCase{{3125, 9999, 128, 1}, 400000, true},     // exactly the required space
    SpaceCase{{3999, 9999, 100, 1}, 399900, false},
    SpaceCase{{65535, 65535, 512, 64}, 2147450880, true},
    SpaceCase{{0, 100, 512, 4}, 0, false},
    // The products keep their low 32 bits: 65535^3 mod 2^32.
    SpaceCase{{65535, 0, 65535, 65535}, 196607, false}),
    [](const auto& param_info) { return std::to_string(param_info.param.bytes) + "_bytes"; });

struct DriveCase {
    const char* free;  // --free C=..., whole 512-byte sectors
    bool enough;
};

std::ostream& operator<<(std::ostream& os, const DriveCase& c) { return os << c.free; }

class SpaceScreen : public ::testing::TestWithParam<DriveCase> {};

TEST_P(SpaceScreen, ShowsWhatItFoundAndWhatItNeeds) {
    const DriveCase& c = GetParam();
    plnsetup_test::Machine machine;
    const harness::Result r = machine.run("PLNSETUP C:", {"n"}, {"--free", std::string("C=") + c.free});
    const std::string found = "   Scanning destination for free space ...\n"
                              "   " + std::string(c.free) + " bytes found - 400000 bytes required ... ";
    if (c.enough) {
        ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
        EXPECT_EQ(r.waits[0].rows(5, 7), found + "OK\n") << r.waits[0].dump();
    } else {
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(r.waits.empty());
        EXPECT_EQ(r.final.rows(5, 24), found + "   * Insufficient\nExiting ..." + std::string(17, '\n'))
            << r.final.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, SpaceScreen, ::testing::Values(
    DriveCase{"2048000", true},   // 1000 clusters of 4 sectors
    DriveCase{"399360", false},   // 390 clusters of 2 sectors
    DriveCase{"400384", true},    // the nearest sizes to 400000 a drive can have
    DriveCase{"399872", false}),
    [](const auto& param_info) { return std::string(param_info.param.free) + "_bytes"; });

TEST(SpaceScreen, NamesTheDestinationNotTheCurrentDrive) {
    plnsetup_test::Machine machine;
    const harness::Result r =
        machine.run("PLNSETUP C:", {"n"}, {"--free", "A=1024", "--free", "C=2048000"});
    ASSERT_EQ(r.waits.size(), 1u) << r.final.dump();
    EXPECT_EQ(r.waits[0].row(6), "   2048000 bytes found - 400000 bytes required ... OK");
}

}  // namespace
}  // namespace installer
