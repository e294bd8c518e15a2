// The writer: which texts a field refuses, and that a mended text is written
// and read back exactly as mended, never ending the block or the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eventfile/event_reader.h"
#include "eventfile/writer.h"
#include "eventfile/text_source.h"

namespace {

using eventfile::Field;
using eventfile::Unfit;

// One text for one field: `unfit` is the verdict expected on `text` as given, and `mended` the
// whole text expected back, equal to `text` when the verdict is kNone. Both tests below run over
// these cases.
struct Case {
    Field field;
    std::string text;
    Unfit unfit;
    std::string mended;
};

// Names are tried at 40 and 41 bytes, the last length that fits and the first that doesn't. The
// note of 45 letters, six blanks and an x is 52 bytes: a cut at 50 would leave five blanks at its
// end, and these go too, so 45 bytes remain.
const std::vector<Case> kCases = {
    {Field::kName, "Dentist", Unfit::kNone, "Dentist"},
    {Field::kName, std::string(40, 'n'), Unfit::kNone, std::string(40, 'n')},
    {Field::kName, std::string(41, 'n'), Unfit::kTooLong, std::string(40, 'n')},
    {Field::kNote, std::string(51, 'o'), Unfit::kTooLong, std::string(50, 'o')},
    {Field::kNote, std::string(45, 'o') + "      x", Unfit::kTooLong, std::string(45, 'o')},
    {Field::kName, "-Dentist", Unfit::kLeadingBlockEnd, " -Dentist"},
    {Field::kNote, "- bring the X-rays", Unfit::kLeadingBlockEnd, " - bring the X-rays"},
    {Field::kName, "a **END** b", Unfit::kHoldsEndMarker, "a **END ** b"},
    {Field::kNote, "**END**", Unfit::kHoldsEndMarker, "**END **"},
    {Field::kName, "**END****END**", Unfit::kHoldsEndMarker, "**END ****END **"},
    {Field::kNote, "two\r\nlines", Unfit::kLineBreak, "two  lines"},
    {Field::kName, std::string("zero\0byte", 9), Unfit::kZeroByte, "zero byte"},
};

TEST(Writer, RefusesOrMendsByTheSameRules) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eventfile::unfit(c.field, c.text), c.unfit);
        bool cut = false;
        const std::string m = eventfile::mended(c.field, c.text, &cut);
        EXPECT_EQ(m, c.mended);
        // Only a text that is too long counts as cut; a blank put in or put in place of a byte
        // does not.
        EXPECT_EQ(cut, c.unfit == Unfit::kTooLong);
        // Mending must settle the text in one pass, with no second fault left behind.
        EXPECT_EQ(eventfile::unfit(c.field, m), Unfit::kNone);
    }
}

// Every mended name and note, written as blocks of one entry between two
// others, reads back as written, and the entries after them still come.
TEST(Writer, WhatItWritesReadsBackAsWritten) {
    std::string file = eventfile::identifier_line();
    std::vector<std::string> expected;
    const auto add = [&](const std::string& name, const std::string& note, int m, int d, int y) {
        eventfile::append_block(file, name, note, m, d, y);
        // Same layout as Collect::take builds below; change both together.
        expected.push_back(name + "|" + note + "|" + std::to_string(m) + "|" + std::to_string(d) +
                           "|" + std::to_string(y));
    };
    add("First", "", 1, 2, 0);
    for (const Case& c : kCases) {
        const std::string m = eventfile::mended(c.field, c.text);
        if (c.field == Field::kName)
            add(m, "note", 3, 4, 2027);
        else
            add("Name", m, 5, 6, 0);
    }
    add("Last", "after them all", 12, 31, 2030);
    file += eventfile::end_line();
    // Text behind the end line must not turn up as an entry in `got`.
    file += "Past the end\r\n";

    struct Collect {
        std::vector<std::string> got;
        // Never full, so the sink gives no cause to stop before the end line.
        bool full() const { return false; }
        void take(const eventfile::Occurrence& e) {
            got.push_back(std::string(e.name()) + "|" + std::string(e.note()) + "|" +
                          std::to_string(e.month) + "|" + std::to_string(e.day) + "|" +
                          std::to_string(e.year));
        }
    } sink;
    // Pieces of 7 bytes make lines run across reads.
    eventfile::TextSource src(file, 7);
    eventfile::LineReader in(src);
    // Takes the identifier line, which must be gone before the blocks are read.
    ASSERT_TRUE(eventfile::identifier_ok(in));
    eventfile::read_blocks_into(in, sink);
    EXPECT_EQ(sink.got, expected);
}

}  // namespace
