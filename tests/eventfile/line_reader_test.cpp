#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "eventfile/line_reader.h"
#include "eventfile/text_source.h"

namespace {

using eventfile::LineCursor;
using eventfile::LineReader;

// Reads lines with the given read sizes until one fails; the lines read.
std::vector<std::string> read_all(const std::string& data, std::size_t size, std::size_t piece,
                                  bool* eof_after_last = nullptr) {
    eventfile::TextSource src(data, piece);
    LineReader in(src);
    std::vector<std::string> lines;
    for (std::string_view line; !(line = in.read_line(size)).empty();) {
        lines.emplace_back(line);
        if (eof_after_last) *eof_after_last = in.at_eof();
    }
    EXPECT_TRUE(in.at_eof());
    return lines;
}

TEST(LineReader, TakesThroughTheLineFeedButNeverMoreThanTheReadSize) {
    const std::vector<std::size_t> pieces = {std::string::npos, 1, 3, 7};
    for (std::size_t piece : pieces) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(read_all("ab\r\ncd\n\nef", 19, piece),
                  (std::vector<std::string>{"ab\r\n", "cd\n", "\n", "ef"}));
        // A line longer than the read size is taken in pieces.
        EXPECT_EQ(read_all("abcdefgh\r\nx\n", 4, piece),
                  (std::vector<std::string>{"abcd", "efgh", "\r\n", "x\n"}));
        EXPECT_EQ(read_all("", 19, piece), std::vector<std::string>{});
    }
}

TEST(LineReader, EndOfFileOnceEveryByteIsTaken) {
    for (const std::size_t piece : {std::string::npos, std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(piece);
        bool eof = false;
        read_all("one\ntwo", 19, piece, &eof);
        EXPECT_TRUE(eof);
        read_all("one\ntwo\n", 19, piece, &eof);
        EXPECT_TRUE(eof);
        eventfile::TextSource src("one\ntwo\n", piece);
        LineReader in(src);
        EXPECT_FALSE(in.at_eof());
        EXPECT_EQ(in.read_line(19), "one\n");
        EXPECT_FALSE(in.at_eof());  // "two\n" is still to come
    }
}

// Lines taken together from the 64 bytes where the first begins: all of
// them or, when any runs past its read size, past those 64 bytes or past
// the data, none.
TEST(LineCursor, TakesSeveralLinesAtOnceOrNone) {
    const struct {
        std::string data;
        bool taken;
    } cases[] = {
        {"ab\r\n1\r\n22\r\n", true},
        {"ab\r\n1\r\n22\r\nmore\n", true},
        {"\n\n\n", true},
        {"ab\r\n1\r\n22", false},                           // the last line has no line feed
        {"ab\r\n123456789\r\n1\n", false},                 // the second is over its read size
        {std::string(60, 'x') + "\n1\n2\n", false},          // the third ends past 64 bytes
        {std::string(58, 'x') + "\n1\n2\n", true},           // ... or just within them
    };
    for (const auto& c : cases) {
        eventfile::TextSource src(c.data);
        LineReader in(src);
        in.keep_ahead(LineReader::kMaxSpan);
        LineCursor cur = in.cursor();
        LineCursor::Lines<3> lines{};
        const bool taken = cur.read_lines<3>({64, 8, 8}, lines);
        EXPECT_EQ(taken, c.taken) << c.data;
        // What was taken and what the next read gives follow on in the data.
        std::string joined;
        if (taken)
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(lines[k].back(), '\n') << c.data;
                joined += lines[k];
            }
        joined += cur.read_line(64);
        EXPECT_EQ(joined, c.data.substr(0, joined.size())) << c.data;
    }
}

TEST(LineReader, LinesRunningAcrossTheBufferStayWhole) {
    // Lines of 10 bytes from an odd start, so that many straddle a refill.
    std::string data = "x\n";
    std::vector<std::string> expected = {"x\n"};
    for (int i = 0; i < 20000; ++i) {
        std::string line = std::to_string(100000000 + i) + "\n";
        data += line;
        expected.push_back(line);
    }
    EXPECT_EQ(read_all(data, 19, std::string::npos), expected);
    EXPECT_EQ(read_all(data, 19, 4093), expected);
}

}  // namespace
