// Key script lines and reading a script step by step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_script.h"
#include "harness/temp_tree.h"

namespace {

namespace key = con::key;

// Codes from 256 up stand for a zero byte followed by scan code n, written 256 + n, so <A-x> is
// 256 + 45 whatever the letter's case. A bracketed name that has no key is not an error: it comes
// out character by character, brackets included, as <Nope> does. <lt> gives a literal "<" where a
// key name would otherwise be read.
TEST(KeyScript, LinesToKeys) {
    struct Case { std::string line; std::vector<int> keys; };
    const Case cases[] = {
        {"y", {'y'}},
        {"<Enter>", {key::kEnter}},
        {"ab<Esc>", {'a', 'b', key::kEsc}},
        {"<PgDn><PgUp><Home><End>", {key::kPgDn, key::kPgUp, key::kHome, key::kEnd}},
        {"<Up><Down><Left><Right>", {key::kUp, key::kDown, key::kLeft, key::kRight}},
        {"<Bksp><Tab><Ins><Del>", {key::kBackspace, key::kTab, key::kInsert, key::kDelete}},
        {"<F1><F10>", {key::kF1, key::kF10}},
        {"<C-c>", {3}},
        {"<C-j><C-A><Nul><S-Tab>", {10, 1, 256 + 3, 256 + 15}},
        {"<A-x><A-X><A-1><A-Esc><A-Enter>", {256 + 45, 256 + 45, 256 + 120, 256 + 1, 256 + 28}},
        {"<C-Left><C-PgUp><A-Home><S-F1><S-Home>", {256 + 115, 256 + 132, 256 + 151, 256 + 84, key::kHome}},
        {"<A-!><C-1><C-Enter>", {'<', 'A', '-', '!', '>', '<', 'C', '-', '1', '>', '<', 'C', '-', 'E', 'n',
                                 't', 'e', 'r', '>'}},
        {"<lt>Esc>", {'<', 'E', 's', 'c', '>'}},
        {"<Nope>", {'<', 'N', 'o', 'p', 'e', '>'}},
        {"a<b", {'a', '<', 'b'}},
        {"C:\\X Y", {'C', ':', '\\', 'X', ' ', 'Y'}},
    };
    for (const Case& c : cases) EXPECT_EQ(con::parse_key_line(c.line), c.keys) << c.line;
}

TEST(KeyScript, StepsSkipEmptyLinesAndEndAtTheEnd) {
    const harness::TempTree tree("keyscript-");
    // Covers leading and inner empty lines, a carriage return that must not reach the step, and a
    // last line without a line feed.
    const std::filesystem::path p = tree.write("keys", "\n\nfirst\r\n\nsecond line\nlast");
    // Carries the reading place from one call to the next, so it must start at 0 and stay
    // untouched between steps.
    uint64_t pos = 0;
    std::string line;
    std::vector<std::string> got;
    while (con::next_script_line(p.c_str(), &pos, &line)) got.push_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second line", "last"}));
    EXPECT_FALSE(con::next_script_line(p.c_str(), &pos, &line));
    std::filesystem::remove(p);
    // A fresh position makes the missing file, not an exhausted one, the reason for the false
    // result.
    uint64_t none = 0;
    EXPECT_FALSE(con::next_script_line(p.c_str(), &none, &line));
}

}  // namespace
