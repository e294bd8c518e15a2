// Bad command lines, a table per program: a thousand arguments, arguments
// of 10,000 characters, bytes above 127, empty strings, "/" and 30 digits.
// Each has a defined result (exit code and message) and, in the sanitizer
// build, no overflow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disks.h"
#include "harness/headless.h"

namespace faults {
namespace {

const std::string kLong(10000, 'A');
const std::string kSlashDigits = "/" + std::string(30, '9');
const std::string kHighBytes = "\xC3\xA9\xFF\x80.VNT";
// The diskette's first event within the window, as the due list shows it.
constexpr const char* kBirthday =
    "  Mom's birthday                                     23         1/14\n"
    "   * Call before noon; she likes lilies";

std::vector<std::string> many(const std::string& first, const std::string& rest, int count) {
    std::vector<std::string> args = {first};
    for (int i = 1; i < count; ++i) args.push_back(rest);
    return args;
}

std::vector<std::string> echo_thousand() {
    std::vector<std::string> args = {"/C", "ECHO"};
    for (int i = 1; i < 1000; ++i) args.push_back(std::to_string(i));
    return args;
}

struct ArgCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::vector<std::string> keys;
    int exit_code;
    std::string on_screen;  // somewhere on the last screen; empty: not looked at
    std::string on_stderr;  // the start of what it wrote to standard error
};

void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.name; }

class BadCommandLine : public ::testing::TestWithParam<ArgCase> {};

TEST_P(BadCommandLine, HasADefinedResult) {
    const ArgCase& c = GetParam();
    Disks disks;
    harness::Options o;
    o.args = c.args;
    o.keys = c.keys;
    const std::string program = c.program;
    if (program == "doscmd") {
        o.args = disks.doscmd_args(c.args);
        // Options of doscmd's own come first, as the case gives them.
        if (!c.args.empty() && c.args[0].rfind("--", 0) == 0) o.args = c.args;
    } else {
        o.env = disks.env();
    }
    const harness::Result r = harness::run(harness::program_path(program), o);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.final.dump() << r.err.substr(0, 400);
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += r.final.row(row) + "\n";
    if (!c.on_screen.empty()) {
        EXPECT_NE(screen.find(c.on_screen), std::string::npos) << r.final.dump();
    }
    if (!c.on_stderr.empty()) {
        EXPECT_EQ(r.err.substr(0, c.on_stderr.size()), c.on_stderr);
    }
}

INSTANTIATE_TEST_SUITE_P(Checker, BadCommandLine, ::testing::Values(
    // The first five names fill the scan list, the rest are not looked at:
    // each event five times.
    ArgCase{"thousand_names", "duewatch", many("DUEWATCH.VNT", "DUEWATCH.VNT", 1000), {"<Esc>"}, 0,
            std::string(kBirthday) + "\n\n" + kBirthday + "\n\n" + kBirthday, ""},
    ArgCase{"thousand_options", "duewatch", many("DUEWATCH.VNT", kSlashDigits, 1000), {"<Esc>"}, 0,
            kBirthday, ""},
    // A name that is not found: the default data file in the current
    // directory, the diskette's, takes its place.
    ArgCase{"long_name", "duewatch", {kLong, "/400"}, {"<Esc>"}, 0, kBirthday, ""},
    ArgCase{"high_bytes", "duewatch", {kHighBytes}, {"<Esc>"}, 0, kBirthday, ""},
    ArgCase{"empty_name", "duewatch", {"", "/0"}, {}, 0, "No events found within 0 days", ""},
    // Held above 365: the window falls back to 30 days, which still holds the
    // birthday 23 days ahead.
    ArgCase{"slash_and_thirty_digits", "duewatch", {"DUEWATCH.VNT", kSlashDigits}, {"<Esc>"}, 0,
            kBirthday, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

INSTANTIATE_TEST_SUITE_P(Installer, BadCommandLine, ::testing::Values(
    ArgCase{"thousand_arguments", "plnsetup", many("C:", "x", 1000), {"N"}, 1,
            "Verify: Installation on drive C:", ""},
    ArgCase{"long_argument", "plnsetup", {kLong}, {}, 1, "To install PLANORIX on your hard disk", ""},
    ArgCase{"high_byte_drive", "plnsetup", {"\xC3"}, {}, 1, "Unable to locate drive.", ""},
    ArgCase{"high_bytes_with_colon", "plnsetup", {"\xFF:"}, {}, 1, "Unable to locate drive.", ""},
    ArgCase{"empty", "plnsetup", {""}, {}, 1, "To install PLANORIX on your hard disk", ""},
    ArgCase{"slash_and_thirty_digits", "plnsetup", {kSlashDigits}, {}, 1,
            "To install PLANORIX on your hard disk", ""},
    ArgCase{"slash_as_drive", "plnsetup", {"/1"}, {}, 1, "Unable to locate drive.", ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

INSTANTIATE_TEST_SUITE_P(Interpreter, BadCommandLine, ::testing::Values(
    ArgCase{"thousand_words_after_c", "doscmd", echo_thousand(), {}, 0, "997 998 999", ""},
    ArgCase{"thousand_arguments", "doscmd", many("--help", "1", 1000), {}, 2, "",
            "doscmd: unexpected argument: 1 (a command line follows /C)"},
    ArgCase{"long_command", "doscmd", {"/C", kLong}, {}, 1, "Bad command or file name", ""},
    ArgCase{"long_echo", "doscmd", {"/C", "ECHO " + kLong}, {}, 0, "AAAAAAAA", ""},
    ArgCase{"long_mount", "doscmd", {"--mount", "C=/" + kLong, "/C", "ECHO"}, {}, 2, "",
            "doscmd: --mount C: no such directory: /AAAA"},
    // "PATH=" and 10,000 characters: 125 whole rows and 5 more.
    ArgCase{"long_path", "doscmd", {"--path", kLong, "/C", "PATH"}, {}, 0,
            std::string(80, 'A') + "\nAAAAA\n", ""},
    ArgCase{"high_bytes_command", "doscmd", {"/C", kHighBytes}, {}, 1, "Bad command or file name", ""},
    ArgCase{"high_bytes_drive", "doscmd", {"--mount", "\xFF=/", "/C", "ECHO"}, {}, 2, "",
            "doscmd: --mount: drive letter must be one of A to Z"},
    ArgCase{"empty_command", "doscmd", {"/C", ""}, {}, 0, "", ""},
    ArgCase{"empty_argument", "doscmd", {"--help", ""}, {}, 2, "", "doscmd: unexpected argument: "},
    ArgCase{"empty_mount", "doscmd", {"--mount", "", "/C", "ECHO"}, {}, 2, "",
            "doscmd: --mount: expected X=DIR, not ''"},
    ArgCase{"slash_and_thirty_digits", "doscmd", {"/C", kSlashDigits}, {}, 1, "Bad command or file name", ""},
    ArgCase{"errorlevel_of_thirty_digits", "doscmd", {"/C", "IF ERRORLEVEL " + kSlashDigits.substr(1) + " ECHO x"},
            {}, 1, "Syntax error", ""},
    ArgCase{"free_of_thirty_digits", "doscmd", {"--free", "C=" + kSlashDigits.substr(1), "/C", "ECHO"}, {}, 2,
            "", "doscmd: --free: "},
    ArgCase{"date_of_thirty_digits", "doscmd", {"--date", kSlashDigits.substr(1), "/C", "ECHO"}, {}, 2, "",
            "doscmd: --date: "}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace faults
