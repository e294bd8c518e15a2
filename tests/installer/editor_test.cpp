// The line editor, run alone by edit_probe: keys in, then the text, its
// length, the cursor and the return value, and what the field shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness/headless.h"

namespace {

// Starts edit_probe with a width, a text and keys, then reads the outcome off its final screen.
// The probe edits on row 5 and reports on row 20, so these constants must agree with the positions
// in its main.cpp. The Editor table compares the report and the visible cells separately, because
// the two can differ. The EditorScreen tests look at what the table leaves out: the cursor at each
// wait, a text that is refused, and a break.
constexpr int kFieldColumn = 23, kFieldRow = 5, kResultRow = 20;

harness::Result edit(int width, const std::string& text, const std::vector<std::string>& keys) {
    harness::Options options;
    options.args = {std::to_string(width), text};
    options.keys = keys;
    return harness::run(harness::program_path("edit_probe"), options);
}

// Screen columns count from 1 and string positions from 0, hence the minus one. A row that ends
// before the field gives "", as substr would throw on a start beyond the row's end. The cut is not
// limited to the width, so a character drawn past the field is seen too.
std::string field(const harness::Screen& screen) {
    const std::string row = screen.row(kFieldRow);
    return row.size() < kFieldColumn ? "" : row.substr(kFieldColumn - 1);
}

// Must match the format string of the probe's con::print. The length is taken from the expected
// text, so a case cannot state a length that contradicts it.
std::string result_line(int result, const std::string& text, int index) {
    return "result " + std::to_string(result) + " length " + std::to_string(text.size()) + " index " +
           std::to_string(index) + " text [" + text + "]";
}

// In the table result is the text's length, or -1 after Esc or when the initial text is longer
// than width.
struct EditCase {
    const char* name;
    int width;
    std::string initial;
    std::vector<std::string> keys;  // one line per wait
    int result;
    std::string text;
    int index;          // the cursor's place in the field on return
    std::string shown;  // the field's cells, trailing blanks cut
};

std::ostream& operator<<(std::ostream& os, const EditCase& c) { return os << c.name; }

class Editor : public ::testing::TestWithParam<EditCase> {};

TEST_P(Editor, EditsInPlace) {
    const EditCase& c = GetParam();
    const harness::Result r = edit(c.width, c.initial, c.keys);
    // Checked first, because a run that ended early has no report on row 20 to compare.
    ASSERT_EQ(r.exit_code, 0) << r.final.dump() << r.err;
    EXPECT_EQ(r.final.row(kResultRow), result_line(c.result, c.text, c.index)) << r.final.dump();
    EXPECT_EQ(field(r.final), c.shown) << r.final.dump();
}

// Exactly as long as the 40-cell fields that use it, so one more key meets a full field.
const std::string k40(40, 'A');

// Typing replaces the character under the cursor and appends only at the end: in "ABCD" from index
// 2, "xyz9" overwrites C and D, then grows the text to "ABxyz9". Typing into the last cell leaves
// the cursor there, so after 40 letters the index is 39, and B and then C both land in that cell.
// A text that fills the field at the start has its cursor one past the last cell: with "ABCDEF" in
// 6 cells, X is drawn there but dropped, the cursor steps back to index 5, and Y replaces F.
INSTANTIATE_TEST_SUITE_P(Keys, Editor, ::testing::Values(
    EditCase{"untouched", 40, "\\MOXIL", {"<Enter>"}, 6, "\\MOXIL", 6, "\\MOXIL"},
    EditCase{"typed_at_the_end", 40, "\\MOXIL", {"2<Enter>"}, 7, "\\MOXIL2", 7, "\\MOXIL2"},
    EditCase{"replaces_not_inserts", 40, "ABCD", {"<Home><Right>X<Enter>"}, 4, "AXCD", 2, "AXCD"},
    EditCase{"backslash_replaces", 40, "ABCD", {"<Home><Right>\\<Enter>"}, 4, "A\\CD", 2, "A\\CD"},
    EditCase{"backspace_inside", 40, "ABCD", {"<Left><Bksp><Enter>"}, 3, "ABD", 2, "ABD"},
    EditCase{"backspace_at_the_start", 40, "ABCD", {"<Home><Bksp><Enter>"}, 4, "ABCD", 0, "ABCD"},
    EditCase{"backspace_first_character", 10, "ABCDE", {"<Home><Right><Bksp><Enter>"}, 4, "BCDE", 0, "BCDE"},
    EditCase{"left_at_the_start", 40, "ABCD", {"<Home><Left><Enter>"}, 4, "ABCD", 0, "ABCD"},
    EditCase{"right_at_the_end", 40, "ABCD", {"<Right><Enter>"}, 4, "ABCD", 4, "ABCD"},
    EditCase{"home_then_end", 40, "ABCD", {"<Home><End><Enter>"}, 4, "ABCD", 4, "ABCD"},
    EditCase{"overtype_then_grow", 40, "ABCD", {"<Home><Right><Right>xyz9<Enter>"}, 6, "ABxyz9", 6, "ABxyz9"},
    EditCase{"path_characters_only", 10, "", {" .-_,;*?/\t\xb0\xff:\\a<Enter>"}, 3, ":\\a", 3, ":\\a"},
    EditCase{"other_extended_keys", 10, "AB",
             {"<Up><Down><Del><Ins><PgUp><PgDn><F1><F10><Home><Enter>"}, 2, "AB", 0, "AB"},
    EditCase{"alt_chords_and_modified_keys", 10, "AB",
             {"<Left><A-x><A-1><A-Esc><A-Enter><A-Bksp><C-Left><C-Right><C-Home><C-End><A-Left>"
              "<A-Home><S-Tab><C-j><Nul>Z<Enter>"},
             2, "AZ", 2, "AZ"},
    EditCase{"cleared", 40, "\\MOXIL", {"<Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Enter>"}, 0, "", 0, ""},
    EditCase{"fills_the_field", 40, "", {k40 + "<Enter>"}, 40, k40, 39, k40},
    EditCase{"replaces_the_last_cell", 40, "", {k40 + "BC<Enter>"}, 40, k40.substr(0, 39) + "C", 39,
             k40.substr(0, 39) + "C"},
    EditCase{"full_start_enter", 6, "ABCDEF", {"<Enter>"}, 6, "ABCDEF", 6, "ABCDEF"},
    // A character typed just past a full field shows there but is not kept.
    EditCase{"full_start_typed", 6, "ABCDEF", {"X<Enter>"}, 6, "ABCDEF", 5, "ABCDEFX"},
    EditCase{"full_start_then_replace", 6, "ABCDEF", {"XY<Enter>"}, 6, "ABCDEY", 5, "ABCDEYX"},
    EditCase{"full_start_right", 6, "ABCDEF", {"<Right><Enter>"}, 6, "ABCDEF", 5, "ABCDEF"},
    EditCase{"full_start_backspace", 6, "ABCDEF", {"<Bksp><Enter>"}, 5, "ABCDE", 5, "ABCDE"},
    EditCase{"too_long", 4, "ABCDE", {"<Enter>"}, -1, "ABCDE", 0, ""},
    EditCase{"esc_keeps_the_edit", 40, "\\MOXIL", {"<Bksp>9<Esc>"}, -1, "\\MOXI9", 6, "\\MOXI9"},
    EditCase{"keys_over_several_waits", 40, "ABCD", {"<Home>", "<Right>", "Z", "<Enter>"}, 4, "AZCD", 2,
             "AZCD"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(EditorScreen, ClearsTheFieldAndFollowsTheCursor) {
    const harness::Result r = edit(8, "AB", {"<Home>", "<End>", "<Enter>"});
    ASSERT_EQ(r.waits.size(), 3u) << r.final.dump();
    // The field's cells are blanked, then the text is written at its start.
    EXPECT_EQ(r.waits[0].row(kFieldRow), std::string(kFieldColumn - 1, ' ') + "AB");
    // The cursor starts behind the two characters, at column 25, goes to 23 on Home and back to 25
    // on End.
    const std::vector<int> columns{kFieldColumn + 2, kFieldColumn, kFieldColumn + 2};
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(r.waits[i].cur_x, columns[i]) << "wait " << i;
        EXPECT_EQ(r.waits[i].cur_y, kFieldRow) << "wait " << i;
    }
}

// Five characters do not fit four cells, so the editor returns before drawing or reading a key,
// and the Enter given here is never asked for.
TEST(EditorScreen, TooLongDrawsNothingAndWaitsForNothing) {
    const harness::Result r = edit(4, "ABCDE", {"<Enter>"});
    EXPECT_TRUE(r.waits.empty());
    EXPECT_EQ(r.final.row(kFieldRow), "");
}

TEST(EditorScreen, BreakAborts) {
    const harness::Result r = edit(40, "\\MOXIL", {"AB", "<C-c>"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(field(r.final), "\\MOXILAB");
    // The break message stands two rows below the field, with a blank row between.
    EXPECT_EQ(r.final.rows(kFieldRow + 1, kFieldRow + 2), "\nAborting ...") << r.final.dump();
    // The break handler ends the program inside edit_line, so the probe never reaches its report.
    EXPECT_EQ(r.final.row(kResultRow), "");
}

}  // namespace
