// The line editor of the prompt, key by key: what each key does to the text,
// the cursor and the mode, and the history the session keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "harness/case_name.h"
#include "shell/line_edit.h"

namespace shell_test {
namespace {

namespace key = con::key;
// Function keys have consecutive codes from kF1, so F3 is two further and F6 five. 26 is the
// Ctrl-Z character itself, 0x1a.
constexpr int kF3 = key::kF1 + 2, kF6 = key::kF1 + 5, kCtrlZ = 26;

// A printable key has its character's value as its code. Keep the text to ASCII, since a higher
// char can turn negative as an int.
std::vector<int> typed(const std::string& text) { return {text.begin(), text.end()}; }

// Joins key sequences in the tables below. The first vector is taken by value and so can be
// extended and returned.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// cursor is the number of characters to its left, so at the end of a line it equals the length.
// max comes last so that most cases can leave it at 127.
struct EditCase {
    const char* name;
    std::vector<int> keys;
    std::string text;
    size_t cursor;
    size_t max = 127;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class Edits : public ::testing::TestWithParam<EditCase> {};

// The history holds "echo one" and then "dir /w".
TEST_P(Edits, ChangeTheLineAsTheKeysSay) {
    const EditCase& c = GetParam();
    // The editor receives a pointer to the history, so the history is declared first and outlives
    // it.
    shell::LineHistory history;
    history.add("echo one");
    history.add("dir /w");
    shell::LineEdit edit(c.max, &history);
    // key() returns true when the line is finished, and no key in the table may do that.
    for (const int k : c.keys) ASSERT_FALSE(edit.key(k));
    EXPECT_EQ(edit.text(), c.text);
    EXPECT_EQ(edit.cursor(), c.cursor);
    // Enter ends the line wherever the cursor stands and leaves the text as it was.
    EXPECT_TRUE(edit.key(key::kEnter));
    EXPECT_EQ(edit.text(), c.text);
}

// F1 and F3 copy from the last history line, "dir /w", starting at the cursor's column. After DIR,
// F3 adds " /w"; from the start of "dir /p /x" it overwrites six characters, leaving " /x" and the
// cursor at 6. Overwriting at the end of the text still appends, so XYcd becomes XYcdZ. Down does
// nothing until Up has been used, so typed text is not lost, and Down past the newest line gives
// an empty one. With max at 4, further typing is ignored and the recalled "echo one" is cut to
// "echo".
INSTANTIATE_TEST_SUITE_P(Keys, Edits, ::testing::Values(
    EditCase{"typed", typed("echo hi"), "echo hi", 7},
    EditCase{"inserted_where_the_cursor_stands", typed("echo hi") + std::vector<int>{key::kHome} + typed("@"),
             "@echo hi", 1},
    EditCase{"left_right_at_the_ends_stay", std::vector<int>{key::kLeft} + typed("ab") +
             std::vector<int>{key::kRight, key::kLeft, key::kLeft, key::kLeft}, "ab", 0},
    EditCase{"home_and_end", typed("abc") + std::vector<int>{key::kHome, key::kRight, key::kEnd}, "abc", 3},
    EditCase{"backspace_before_the_cursor", typed("abcd") + std::vector<int>{key::kLeft, key::kBackspace},
             "abd", 2},
    EditCase{"backspace_at_the_start_does_nothing", typed("ab") + std::vector<int>{key::kHome, key::kBackspace},
             "ab", 0},
    EditCase{"del_at_the_cursor", typed("abcd") + std::vector<int>{key::kHome, key::kDelete}, "bcd", 0},
    EditCase{"del_at_the_end_does_nothing", typed("ab") + std::vector<int>{key::kDelete}, "ab", 2},
    EditCase{"ins_overwrites_then_inserts_past_the_end", typed("abcd") + std::vector<int>{key::kHome, key::kInsert} +
             typed("XY") + std::vector<int>{key::kEnd} + typed("Z"), "XYcdZ", 5},
    EditCase{"ins_twice_inserts_again", typed("ab") + std::vector<int>{key::kHome, key::kInsert, key::kInsert} +
             typed("X"), "Xab", 1},
    EditCase{"esc_clears", typed("abc") + std::vector<int>{key::kEsc} + typed("d"), "d", 1},
    EditCase{"up_the_last_line_then_the_one_before", std::vector<int>{key::kUp, key::kUp}, "echo one", 8},
    EditCase{"up_past_the_first_stays", std::vector<int>{key::kUp, key::kUp, key::kUp}, "echo one", 8},
    EditCase{"down_after_up", std::vector<int>{key::kUp, key::kUp, key::kDown}, "dir /w", 6},
    EditCase{"down_past_the_last_is_an_empty_line", std::vector<int>{key::kUp, key::kDown}, "", 0},
    EditCase{"down_without_up_does_nothing", typed("ab") + std::vector<int>{key::kDown}, "ab", 2},
    EditCase{"f3_the_rest_of_the_last_line", typed("DIR") + std::vector<int>{kF3}, "DIR /w", 6},
    EditCase{"f1_one_character_of_it", std::vector<int>{key::kF1, key::kF1}, "di", 2},
    EditCase{"f3_over_a_longer_line", typed("dir /p /x") + std::vector<int>{key::kHome, kF3}, "dir /w /x", 6},
    EditCase{"controls_extended_keys_and_del_byte_change_nothing",
             typed("a") + std::vector<int>{9, 1, 127, kCtrlZ, kF6, key::kPgUp, key::kF10}, "a", 1},
    EditCase{"at_most_max_characters", typed("abcdef"), "abcd", 4, 4},
    EditCase{"a_recalled_line_is_cut_to_max", std::vector<int>{key::kUp, key::kUp}, "echo", 4, 4}),
    harness::CaseName());

TEST(LineEdit, CtrlZAndF6TypeTheEndMarkWhereAsked) {
    // The last argument lets Ctrl-Z and F6 enter the end mark; without it they change nothing, as
    // in the table above. The history may be null, and then Up and F3 do nothing.
    shell::LineEdit edit(127, nullptr, true);
    for (const int k : typed("ab") + std::vector<int>{kCtrlZ, kF6, key::kUp, kF3}) edit.key(k);
    EXPECT_EQ(edit.text(), "ab\x1a\x1a");
    // The text holds the raw 0x1a, and only the form for the screen turns it into the two
    // characters ^Z.
    EXPECT_EQ(shell::shown_text(edit.text()), "ab^Z^Z");
}

TEST(LineHistory, KeepsTheLastHundredLinesWithoutRepeats) {
    shell::LineHistory h;
    // An empty history gives an empty string, not an error.
    EXPECT_EQ(h.last(), "");
    h.add("");
    h.add("a");
    h.add("a");
    // The empty line and the second "a" in a row were not stored.
    EXPECT_EQ(h.size(), 1u);
    for (int i = 0; i < 150; ++i) h.add("line " + std::to_string(i));
    EXPECT_EQ(h.size(), shell::LineHistory::kLines);
    EXPECT_EQ(h.at(0), "line 50");
    EXPECT_EQ(h.last(), "line 149");
}

}  // namespace
}  // namespace shell_test
