// vnt's output files (-o, add): the whole new file in place or the old one
// left as it was, and nothing beside it either way.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "harness/files.h"
#include "harness/headless.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

std::vector<Event> many_events() {
    std::vector<Event> events;
    for (int i = 0; i < 200; ++i) events.push_back({"Event " + std::to_string(i), "a note", 5, 1 + i % 28, 0});
    return events;
}

// A write past the file-size limit is a write error, not the end of vnt by
// SIGXFSZ (which the limit's helper leaves at its default here).
TEST(VntOutput, AWriteThatFailsLeavesNothingBesideTheTarget) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an old file" : "a new file");
        Scratch dir;
        dir.write("big.vnt", vnt_file(many_events()));
        if (existing) dir.write("out.ics", "old");
        const Outcome r = run_program(harness::program_path("fsize_limit"),
                                      {"--default-sigxfsz", "1000", harness::program_path("vnt"),
                                       "export", "--date", "2026-12-22", "-o", "out.ics", "big.vnt"},
                                      dir.root().string());
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.err, "vnt: out.ics: file too large for the limit\n");
        const std::set<std::string> left =
            existing ? std::set<std::string>{"big.vnt", "out.ics"} : std::set<std::string>{"big.vnt"};
        EXPECT_EQ(harness::names_in(dir.root()), left);
        if (existing) {
            EXPECT_EQ(dir.read("out.ics"), "old");
        }
    }
}

// The same for add and import -o: the old file stays whole beside nothing.
TEST(VntOutput, AddAndImportPastTheLimitKeepTheOldFile) {
    struct Run {
        const char* what;
        std::vector<std::string> args;
        size_t limit;  // below what the command writes, above what it says
    } runs[] = {
        {"add", {"add", "big.vnt", "--name", "Dentist", "--date", "3/14/2027"}, 4000},
        {"import", {"import", "-o", "big.vnt", calendar_path("google.ics")}, 60},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        Scratch dir;
        const std::string old = vnt_file(many_events());
        dir.write("big.vnt", old);
        std::vector<std::string> args = {"--default-sigxfsz", std::to_string(run.limit),
                                         harness::program_path("vnt")};
        args.insert(args.end(), run.args.begin(), run.args.end());
        const Outcome r = run_program(harness::program_path("fsize_limit"), args, dir.root().string());
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.err, "vnt: big.vnt: file too large for the limit\n");
        EXPECT_EQ(harness::names_in(dir.root()), std::set<std::string>{"big.vnt"});
        EXPECT_TRUE(dir.read("big.vnt") == old);
    }
}

TEST(VntOutput, ANameAsLongAsTheSystemTakes) {
    Scratch dir;
    dir.write("a.vnt", vnt_file({{"Dentist", "", 3, 14, 0}}));
    const std::string name(255 - 4, 'x');
    const Outcome r = vnt({"export", "--date", "2026-12-22", "-o", name + ".ics", "a.vnt"}, dir.root().string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(dir.read(name + ".ics").find("SUMMARY:Dentist"), std::string::npos);
    EXPECT_EQ(harness::names_in(dir.root()), (std::set<std::string>{"a.vnt", name + ".ics"}));
}

}  // namespace
}  // namespace vnt_test
