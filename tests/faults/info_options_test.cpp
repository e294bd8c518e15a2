// --help and --version as the only argument: the text on standard output,
// status 0 (1 when it cannot be written), no screen drawn. With anything
// beside them, the DOS programs take them as DOS arguments, as they always
// did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disks.h"
#include "harness/headless.h"
#include "harness/temp_tree.h"

namespace faults {
namespace {

struct InfoCase {
    const char* program;
    const char* option;
    std::string starts;  // the start of standard output
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.program << ' ' << c.option; }

// Each case runs through both TEST_Ps below, once with a standard output that takes the text and
// once with one that refuses it.
class InfoOption : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoOption, GoesToStandardOutputWithoutAScreen) {
    const InfoCase& c = GetParam();
    const harness::TempTree out("info-");
    harness::Options o;
    o.args = {c.option};
    o.stdout_file = (out.root() / "stdout").string();
    const harness::Result r = harness::run(harness::program_path(c.program), o);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string text = out.read("stdout");
    // substr stops at the end of a shorter text, so cut-off output fails the comparison instead of
    // throwing.
    EXPECT_EQ(text.substr(0, c.starts.size()), c.starts) << text;
    EXPECT_EQ(text.back(), '\n');
    // The text goes to the host, so its lines end in a bare newline, unlike DOS text.
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(r.err, "");  // no screen, headless or not
    EXPECT_TRUE(r.waits.empty());
}

TEST_P(InfoOption, AFailedWriteEndsWithStatusOne) {
    const InfoCase& c = GetParam();
    harness::Options o;
    o.args = {c.option};
    // /dev/full opens normally and fails each write with ENOSPC. Buffered output may meet that
    // error only at the flush, so the exit status has to be settled after it.
    o.stdout_file = "/dev/full";
    const harness::Result r = harness::run(harness::program_path(c.program), o);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_TRUE(r.waits.empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, InfoOption, ::testing::Values(
    InfoCase{"duewatch", "--help", "Usage: duewatch [FILE]... [/DAYS]\n"},
    InfoCase{"duewatch", "--version", "duewatch 1.2\n"},
    InfoCase{"plnsetup", "--help", "Usage: plnsetup D:\n"},
    InfoCase{"plnsetup", "--version", "plnsetup 1.2\n"},
    InfoCase{"doscmd", "--help", "Usage: doscmd [--mount X=DIR]..."},
    InfoCase{"doscmd", "--version", "doscmd 1.2\n"}),
    [](const auto& param_info) {
        // Test names may not hold dashes, so + 2 skips the leading "--": "duewatch" and "--help"
        // give duewatch_help.
        return std::string(param_info.param.program) + "_" + (param_info.param.option + 2);
    });

// A plain TEST can share the name InfoOption because the parameterized suite is registered as
// Programs/InfoOption.
TEST(InfoOption, BesideOtherArgumentsIsADosArgument) {
    const harness::TempTree empty("info-");
    harness::Options o;
    // In an empty directory neither argument can match a file, so both must be reported as names
    // that were not found.
    o.cwd = empty.root().string();
    o.args = {"--help", "--version"};
    harness::Result r = harness::run(harness::program_path("duewatch"), o);
    EXPECT_EQ(r.exit_code, 0);
    // Four rows joined by three newlines: rows 1 and 4 are blank, the two messages stand between
    // them.
    EXPECT_EQ(r.final.rows(1, 4),
              "\nDUEWATCH Error locating --help\nDUEWATCH Error locating --version\n")
        << r.final.dump();

    Disks disks;
    // Starts from fresh options, so that the empty working directory does not carry over to the
    // installer.
    o = harness::Options{};
    o.env = disks.env();
    o.args = {"--version", "x"};
    r = harness::run(harness::program_path("plnsetup"), o);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.final.dump().find("To install PLANORIX on your hard disk"), std::string::npos)
        << r.final.dump();
}

}  // namespace
}  // namespace faults
