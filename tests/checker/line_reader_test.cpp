#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/line_reader.h"
#include "memory_source.h"

namespace {

using checker::LineReader;

// Reads lines with the given read sizes until one fails; the lines read.
std::vector<std::string> read_all(const std::string& data, std::size_t size, std::size_t piece,
                                  bool* eof_after_last = nullptr) {
    MemorySource src(data, piece);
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

TEST(LineReader, EndOfFileIsMetRightAfterALastLineWithoutLineFeed) {
    bool eof = false;
    read_all("one\ntwo", 19, std::string::npos, &eof);
    EXPECT_TRUE(eof);
    read_all("one\ntwo\n", 19, std::string::npos, &eof);
    EXPECT_FALSE(eof);  // met only by the next read, which gives nothing
    // A last line that fills the read size exactly does not look beyond it.
    read_all("one\nfour", 4, std::string::npos, &eof);
    EXPECT_FALSE(eof);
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
