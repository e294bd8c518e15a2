// vnt's output files (-o, add): the whole new file in place or the old one
// left as it was, and nothing beside it either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "harness/headless.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

std::set<std::string> names_in(const Scratch& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.root()))
        out.insert(e.path().filename().string());
    return out;
}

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
        EXPECT_EQ(r.err, "vnt: out.ics: File too large\n");
        const std::set<std::string> left =
            existing ? std::set<std::string>{"big.vnt", "out.ics"} : std::set<std::string>{"big.vnt"};
        EXPECT_EQ(names_in(dir), left);
        if (existing) {
            EXPECT_EQ(dir.read("out.ics"), "old");
        }
    }
}

TEST(VntOutput, ANameAsLongAsTheSystemTakes) {
    Scratch dir;
    dir.write("a.vnt", vnt_file({{"Dentist", "", 3, 14, 0}}));
    const std::string name(255 - 4, 'x');
    const Outcome r = vnt({"export", "--date", "2026-12-22", "-o", name + ".ics", "a.vnt"}, dir.root().string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(dir.read(name + ".ics").find("SUMMARY:Dentist"), std::string::npos);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"a.vnt", name + ".ics"}));
}

}  // namespace
}  // namespace vnt_test
