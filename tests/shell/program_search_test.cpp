// Where a command name is looked for, and in which order.
#include <gtest/gtest.h>

#include <set>

#include "shell/program_search.h"
#include "shell/text.h"

namespace shell_test {
namespace {

using Strings = std::vector<std::string>;

// The name has no extension, so each place gives three candidates in the order .COM, .EXE, .BAT.
// The backslash that ends "C:\UTIL\" is not doubled when the name is joined to it, and the name
// keeps the case it was typed in.
TEST(ProgramCandidates, CurrentDirectoryFirstThenEachPathDirectory) {
    EXPECT_EQ(shell::program_candidates("duesoon", "C:\\DOS;C:\\UTIL\\"),
              (Strings{"duesoon.COM", "duesoon.EXE", "duesoon.BAT",
                       "C:\\DOS\\duesoon.COM", "C:\\DOS\\duesoon.EXE", "C:\\DOS\\duesoon.BAT",
                       "C:\\UTIL\\duesoon.COM", "C:\\UTIL\\duesoon.EXE", "C:\\UTIL\\duesoon.BAT"}));
}

// A drive or a backslash in the name keeps PATH out of it: "A:INSTALL" gets the three extensions
// but no C:\DOS entries. "X.BAT" has an extension but no place, so PATH still applies. Another
// extension, a wildcard, a closing backslash or ".." gives no candidates at all.
TEST(ProgramCandidates, GivenPathsAndExtensionsAreTakenAsGiven) {
    struct Case {
        const char* name;
        Strings expected;
    } cases[] = {
        {"c:\\MOXIL\\duewatch.exe", {"c:\\MOXIL\\duewatch.exe"}},
        {"\\MOXIL\\DUEWATCH", {"\\MOXIL\\DUEWATCH.COM", "\\MOXIL\\DUEWATCH.EXE", "\\MOXIL\\DUEWATCH.BAT"}},
        {"A:INSTALL", {"A:INSTALL.COM", "A:INSTALL.EXE", "A:INSTALL.BAT"}},
        {"X.BAT", {"X.BAT", "C:\\DOS\\X.BAT"}},
        {"README.TXT", {}},
        {"*.EXE", {}},
        {"C:\\DOS\\", {}},
        {"..", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::program_candidates(c.name, "C:\\DOS"), c.expected) << c.name;
    }
}

// An empty entry must add neither a second "X.COM" nor "\X.COM".
TEST(ProgramCandidates, EmptyPathEntriesAreSkipped) {
    EXPECT_EQ(shell::program_candidates("X.COM", ";;C:\\BIN;"), (Strings{"X.COM", "C:\\BIN\\X.COM"}));
}

// A search over a fixed set of existing files.
std::optional<shell::FoundProgram> search(const std::set<std::string>& files, const char* name,
                                          const char* path = "C:\\DOS") {
    // The candidate is upper-cased before the lookup, so the names in `files` must be in upper
    // case. The result keeps the candidate's own spelling.
    return shell::find_program(name, path, [&](const std::string& dos) -> std::optional<shell::FoundProgram> {
        if (!files.count(shell::upper(dos))) return std::nullopt;
        return shell::FoundProgram{dos, {}, shell::is_batch_name(dos)};
    });
}

TEST(FindProgram, TakesTheFirstExistingCandidate) {
    struct Case {
        std::set<std::string> files;
        const char* found;  // nullptr: not found
        bool batch;
    } cases[] = {
        {{"X.BAT", "X.EXE", "X.COM"}, "X.COM", false},
        {{"X.BAT", "X.EXE"}, "X.EXE", false},
        {{"X.BAT"}, "X.BAT", true},
        {{"C:\\DOS\\X.COM", "X.BAT"}, "X.BAT", true},  // current directory before PATH
        {{"C:\\DOS\\X.EXE"}, "C:\\DOS\\X.EXE", false},
        {{"Y.EXE", "C:\\DOS\\Y.EXE"}, nullptr, false},
    };
    for (const Case& c : cases) {
        auto found = search(c.files, "x");
        // Leaves before the checks below, which read both `found` and `c.found`.
        if (c.found == nullptr) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found) << c.found;
        // The search was for "x", so a hit reads "x.COM" and is upper-cased for the comparison.
        EXPECT_EQ(shell::upper(found->dos), c.found);
        EXPECT_EQ(found->batch, c.batch) << c.found;
    }
}

}  // namespace
}  // namespace shell_test
