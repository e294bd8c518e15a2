/*
 * Reads event data built in memory and compares the entries found with the expected ones. A
 * TextSource hands the data to a LineReader in pieces of a chosen size, identifier_ok takes the
 * first line, and read_blocks passes each entry to a sink that keeps it as text. Hand-written
 * fixtures settle the rules of the format. Shifted, cut and random files then try the buffer
 * refills against a plain reference reading of the same bytes. A second route, walk_event_file,
 * must give the same entries and also report where each read lies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "eventfile/event_reader.h"
#include "eventfile/event_walk.h"
#include "eventfile/text_source.h"
#include "eventfile/reference_reader.h"

namespace {

using eventfile::LineReader;

// The line end belongs to the identifier: a line with "\n" alone, or with no line end, is refused.
const std::string kId = "WATCHDUE data file\r\n";

// Collects the entries as "name|note|month|day|year", up to a capacity.
class Collect : public eventfile::OccurrenceSink {
public:
    explicit Collect(std::size_t capacity = 1000) : capacity_(capacity) {}
    bool full() const override { return got.size() >= capacity_; }
    // The reader goes on handing over the rest of a block it has started, so entries beyond the
    // capacity have to be dropped here.
    void take(const eventfile::Occurrence& e) override {
        if (full()) return;
        // The texts are copied into a new string, so the list does not depend on what the
        // occurrence refers to after the call.
        got.push_back(std::string(e.name()) + "|" + std::string(e.note()) + "|" +
                      std::to_string(e.month) + "|" + std::to_string(e.day) + "|" +
                      std::to_string(e.year));
    }
    std::vector<std::string> got;

private:
    std::size_t capacity_;
};

struct Read {
    bool identified = false;
    std::vector<std::string> entries;
};

// Small pieces make lines cross refills; whole buffers let every line lie
// in the buffer, the reader's fast paths.
constexpr std::size_t kSmallPieces = 5, kWholeBuffers = std::string::npos;

// Runs the reader over `data` as a program would. The order matters: identifier_ok uses up the
// first line, and read_blocks carries on with the same reader from there. Data without the
// identifier gives no entries.
Read read_file(const std::string& data, std::size_t capacity = 1000,
               std::size_t piece = kSmallPieces) {
    eventfile::TextSource src(data, piece);
    LineReader in(src);
    Collect sink(capacity);
    Read r;
    r.identified = eventfile::identifier_ok(in);
    if (r.identified) eventfile::read_blocks(in, sink);
    r.entries = sink.got;
    return r;
}

// The numbers are passed as text so that a test can write signs, blanks, letters or nothing in
// their place.
std::string entry(const std::string& note, const std::string& m, const std::string& d,
                  const std::string& y) {
    return note + "\r\n" + m + "\r\n" + d + "\r\n" + y + "\r\n";
}

TEST(IdentifierLine, OnlyTheExactLinePasses) {
    const struct {
        std::string first;
        bool ok;
    } cases[] = {
        {kId, true},
        {"", false},
        {"WATCHDUE data file\n", false},
        {"WATCHDUE Data file\r\n", false},
        {"watchdue data file\r\n", false},
        {"WATCHDUE data file \r\n", false},
        {" WATCHDUE data file\r\n", false},
        {"WATCHDUE data file", false},
        {"WATCHDUE data file\r\r\n", false},
        {"WATCHDUE data file\r\n" + std::string(60, 'x'), true},  // the rest is the next line
        {std::string(59, 'x') + "WATCHDUE data file\r\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(read_file(c.first).identified, c.ok) << c.first;
}

struct Fixture {
    const char* what;
    std::string body;  // after the identifier line
    std::vector<std::string> entries;
};

// Each body is the data after the identifier line, with the entries it must give. The texts keep
// their bytes behind a zero byte, but the search for the end marker stops at it: "Ev\0**END**" is
// an ordinary name.
std::vector<Fixture> fixtures() {
    // One read of a name takes 42 bytes. 40 characters and "\r\n" just fit. With 41 the line feed
    // is left over and read as an empty note, so "note" becomes month 0, "3" the day and "15" the
    // year.
    const std::string name40(40, 'N'), name41(41, 'M');
    std::string nine;
    // Nine entries are the most one block holds. The line after them is taken as a new name, so
    // "tenth" gets the note "2", month 3, day 0 and, from the "-", year 0.
    for (int i = 1; i <= 9; ++i) nine += entry("n" + std::to_string(i), "1", std::to_string(i), "0");
    // Numbers are read up to the first character that does not fit and kept in 16 bits: "4th"
    // gives 4, "x" gives 0, 40000 becomes 40000 - 65536 = -25536 and 70000 becomes 4464.
    return {
        {"only the identifier line", "", {}},
        {"one block",
         "Birthday\r\n" + entry("Aunt Ida", "4", "12", "0") + "-\r\n",
         {"Birthday|Aunt Ida|4|12|0"}},
        {"empty blocks and an empty note",
         "First\r\n-\r\nSecond\r\n" + entry("", "2", "3", "2027") + "-\r\nThird\r\n-\r\n",
         {"Second||2|3|2027"}},
        {"a name of 40 characters fills its read",
         name40 + "\r\n" + entry("note", "3", "15", "0") + "-\r\n",
         {name40 + "|note|3|15|0"}},
        {"a name of 41 characters leaves its line feed as the first note",
         name41 + "\r\n" + entry("note", "3", "15", "0") + "-\r\n",
         {name41 + "||0|3|15"}},  // then "0", "-" and the end: cut short
        {"line ends stripped, a run of carriage returns included",
         "Ev\r\r\r\n" + entry("Note\r\r", "1", "2", "0") + "-\r\n\r\n" + entry("x", "1", "1", "0"),
         {"Ev|Note|1|2|0", "|x|1|1|0"}},
        {"a note beginning with - ends the block",
         "Ev\r\n-note\r\nA\r\n" + entry("B", "3", "4", "0") + "-\r\n",
         {"A|B|3|4|0"}},
        {"a tenth entry is read as the next block's name",
         "Ev\r\n" + nine + entry("tenth", "2", "3", "0") + "-\r\n",
         {"Ev|n1|1|1|0", "Ev|n2|1|2|0", "Ev|n3|1|3|0", "Ev|n4|1|4|0", "Ev|n5|1|5|0",
          "Ev|n6|1|6|0", "Ev|n7|1|7|0", "Ev|n8|1|8|0", "Ev|n9|1|9|0", "tenth|2|3|0|0"}},
        {"the end marker inside a name line ends the reading",
         "Ev1\r\n" + entry("a", "1", "2", "0") + "-\r\nxx**END**yy\r\nEv2\r\n" +
             entry("b", "1", "2", "0") + "-\r\n",
         {"Ev1|a|1|2|0"}},
        {"the end marker in a note line is a note",
         "Ev\r\n" + entry("**END**", "5", "6", "0") + "-\r\n",
         {"Ev|**END**|5|6|0"}},
        {"numeric lines: blanks, signs, text, no digits, 16 bits",
         "Ev\r\n" + entry("a", "  12", "+7", "-3") + entry("b", "4th", "x", "") +
             entry("c", "\t 5 days", "40000", "70000") + "-\r\n",
         {"Ev|a|12|7|-3", "Ev|b|4|0|0", "Ev|c|5|-25536|4464"}},
        {"months out of range are handed on",
         "Ev\r\n" + entry("a", "13", "1", "0") + entry("b", "-1", "1", "0") + "-\r\n",
         {"Ev|a|13|1|0", "Ev|b|-1|1|0"}},
        {"an entry cut short by the end of the file is dropped",
         "Ev\r\n" + entry("whole", "1", "2", "0") + "short\r\n1\r\n2\r\n",
         {"Ev|whole|1|2|0"}},
        {"a last line without line end completes its entry",
         "Ev\r\nlast\r\n7\r\n8\r\n2026",
         {"Ev|last|7|8|2026"}},
        {"no end marker and no terminator after the last block",
         "Ev\r\n" + entry("a", "1", "2", "0"),
         {"Ev|a|1|2|0"}},
        {"nothing after the end marker is read",
         "Ev\r\n" + entry("a", "1", "2", "0") + "-\r\n**END**\r\nEv2\r\n" + entry("b", "1", "2", "0"),
         {"Ev|a|1|2|0"}},
        {"the end marker after a zero byte is not in the text",
         std::string("Ev\0**END**\r\n", 12) + entry("a", "1", "2", "0"),
         {std::string("Ev\0**END**", 10) + "|a|1|2|0"}},
        {"the end marker before a zero byte ends the reading",
         std::string("**END**\0x\r\n", 11) + entry("a", "1", "2", "0"), {}},
    };
}

TEST(BlockReader, Fixtures) {
    // Both piece sizes must give the same result, as they lead the reader through different paths.
    for (const std::size_t piece : {kSmallPieces, kWholeBuffers})
        for (const Fixture& f : fixtures()) {
            const Read r = read_file(kId + f.body, 1000, piece);
            EXPECT_TRUE(r.identified) << f.what << ", pieces of " << piece;
            EXPECT_EQ(r.entries, f.entries) << f.what << ", pieces of " << piece;
        }
}

TEST(BlockReader, EntriesAcrossAFullBufferRefillKeepTheirTexts) {
    // Blocks of two entries with number lines of every form, moved along by
    // a padding block so that the end of the first full buffer falls at
    // each byte of one block in turn: name, note and numbers must come out
    // whole wherever the refill cuts them.
    std::string block_body;
    // 65537 does not fit in 16 bits and comes out as 1, so a refill that lost one of its digits
    // would show.
    block_body += entry("Note of the first entry", "12", "+7", "65537");
    block_body += entry("Second note", "4th", "  31", "1999\r");
    block_body += "-\r\n";
    const std::string expected_tail[] = {"|Note of the first entry|12|7|1",
                                         "|Second note|4|31|1999"};
    // The number in the name always has five digits, so each block has the same size, and shifts
    // from 0 to one less than that size put the buffer's end at each of its bytes.
    const std::size_t block_size = std::string("Event 00000\r\n").size() + block_body.size();
    for (std::size_t shift = 0; shift < block_size; ++shift) {
        // The padding is shared between two notes. A block is 87 bytes long, so one note would
        // need up to 86 characters, while each half stays at 43 or less.
        const std::string pad1(shift / 2, 'p'), pad2(shift - shift / 2, 'q');
        std::string body = "Pad\r\n" + entry(pad1, "1", "1", "0") + entry(pad2, "1", "2", "0") + "-\r\n";
        std::vector<std::string> expected = {"Pad|" + pad1 + "|1|1|0", "Pad|" + pad2 + "|1|2|0"};
        // Goes on for two blocks beyond the buffer size, so that the first refill falls among the
        // repeated blocks and whole entries follow it.
        for (int n = 0; (kId + body).size() < eventfile::LineReader::kBufferSize + 2 * block_size;
             ++n) {
            char name[24];
            std::snprintf(name, sizeof name, "Event %05d", n);
            body += std::string(name) + "\r\n" + block_body;
            for (const std::string& tail : expected_tail) expected.push_back(name + tail);
        }
        const Read r = read_file(kId + body, 100000, kWholeBuffers);
        ASSERT_EQ(r.entries, expected) << "shifted by " << shift;
    }
}

TEST(BlockReader, AFullSinkStartsNoFurtherBlock) {
    // Blocks of three entries with a capacity of four: the second block is
    // started (the sink is not full before it) and gives one; no third block.
    std::string body;
    for (const char* name : {"A", "B", "C"})
        body += std::string(name) + "\r\n" + entry("1", "1", "1", "0") +
                entry("2", "1", "2", "0") + entry("3", "1", "3", "0") + "-\r\n";
    // Block A leaves three entries, so B is started. Its first entry fills the sink, the other two
    // are handed over and dropped, and the check before C stops the reading.
    const Read r = read_file(kId + body, 4);
    EXPECT_EQ(r.entries, (std::vector<std::string>{"A|1|1|1|0", "A|2|1|2|0", "A|3|1|3|0",
                                                   "B|1|1|1|0"}));
}

// Event data files of every shape the reader meets: short usual blocks,
// long names and notes, blocks of several entries and none, numbers in
// every form, missing and odd terminators, end markers, zero bytes, lines
// ending in "\n" or "\r\r\n" or not at all, and an end anywhere.
std::string random_file(std::mt19937& rng, int blocks) {
    // Gives a number from 0 to n - 1; n must be above 0. With a fixed seed the same choices come
    // again in each run, so a failing round can be repeated.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Of 40 lines about 34 end in "\r\n", 3 in "\n", 2 in "\r\r\n" and 1 not at all, which joins
    // the next line onto it.
    const auto line_end = [&]() -> std::string {
        const int r = pick(40);
        return r < 34 ? "\r\n" : r < 37 ? "\n" : r < 39 ? "\r\r\n" : "";
    };
    const auto text = [&](int longest) {
        std::string t;
        for (int n = pick(longest + 1); n > 0; --n) {
            // One character in 60 each is a star, a zero byte, a minus or a carriage return, bytes
            // that mean something to the reader in some places.
            const int r = pick(60);
            t += r == 0 ? '*' : r == 1 ? '\0' : r == 2 ? '-' : r == 3 ? '\r' : static_cast<char>('a' + pick(26));
        }
        return t;
    };
    const auto number = [&]() -> std::string {
        switch (pick(16)) {
        case 0: return " " + std::to_string(pick(100));
        case 1: return "+" + std::to_string(pick(10));
        case 2: return "-" + std::to_string(pick(400));
        // The same digit 5 to 24 times over, which runs past 16 bits and mostly past 32 as well.
        case 3: return std::string(static_cast<std::size_t>(5 + pick(20)), static_cast<char>('1' + pick(9)));
        case 4: return "";
        // Digits with letters behind them; the number ends at the first letter.
        case 5: return std::to_string(pick(40)) + "th";
        case 6: return std::to_string(10000 + pick(60000));
        // The characters just before "0" and just after "9" in ASCII, which a digit test off by
        // one would let through.
        case 7: return "/9:";
        default: return std::to_string(pick(3) == 0 ? 1990 + pick(50) : pick(40));
        }
    };
    std::string file = kId;
    for (int b = 0; b < blocks; ++b) {
        // End markers appear only near the end, with 4000 blocks from block 3801 on, so that one
        // cannot cut the reading short before most of the file has been compared.
        if (b > blocks - blocks / 20 && pick(50) == 0) file += "x**END**x" + line_end();
        file += (pick(8) == 0 ? text(50) : "Event " + std::to_string(b)) + line_end();
        // A quarter of the blocks have 0 to 10 entries. Ten is one more than a block holds, so its
        // last entry is read as a new block.
        const int entries = pick(4) == 0 ? pick(11) : 1;
        for (int e = 0; e < entries; ++e) {
            file += (pick(8) == 0 ? text(60) : "Room " + std::to_string(pick(100))) + line_end();
            for (int k = 0; k < 3; ++k) file += number() + line_end();
        }
        // One block in ten has no terminator, so the lines of the next block are read as further
        // entries of this one. Text behind the minus must make no difference.
        if (pick(10) != 0) file += "-" + (pick(6) == 0 ? text(60) : std::string()) + line_end();
    }
    file.resize(file.size() - static_cast<std::size_t>(pick(30)));  // the end anywhere near the last block
    return file;
}

TEST(BlockReader, MatchesAPlainReadingOfRandomFiles) {
    // Large enough to run across several buffer refills.
    std::mt19937 rng(20261222);
    for (int round = 0; round < 12; ++round) {
        const std::string file = random_file(rng, 4000);
        // Rounds 3, 7 and 11 use a small capacity of 1 to 50, where the reading stops early; in
        // the others the sink does not fill.
        const std::size_t capacity = round % 4 == 3 ? 1 + rng() % 50 : 1000000;
        const std::vector<std::string> expected = eventfile::reference::entries(file, capacity);
        // Guards the test itself: if the random file ended after a few blocks, the comparison
        // below would pass while proving little.
        ASSERT_GE(expected.size(), std::min<std::size_t>(capacity, 3000)) << "round " << round;
        for (const std::size_t piece : {kWholeBuffers, kSmallPieces, std::size_t{4093}})
            ASSERT_EQ(read_file(file, capacity, piece).entries, expected)
                << "round " << round << ", pieces of " << piece;
    }
}

TEST(BlockReader, AnEndAtAnyByteOfTheLastBlocks) {
    // Whatever the buffer held before stays behind the end of the data: the
    // lines there (line feeds among them) must never be read as more lines.
    std::mt19937 rng(7);
    const std::string file = random_file(rng, 1700);  // a little over one buffer
    // The file has to be longer than the buffer, or there would be no old lines behind the end of
    // the last refill for the reader to run into.
    ASSERT_GT(file.size(), eventfile::LineReader::kBufferSize);
    for (std::size_t cut = 0; cut < 80; ++cut) {
        // Takes 0 to 79 bytes off the end, so the data stops within names, notes, numbers and line
        // ends in turn.
        const std::string shorter = file.substr(0, file.size() - cut);
        const std::vector<std::string> expected = eventfile::reference::entries(shorter);
        for (const std::size_t piece : {kWholeBuffers, std::size_t{4093}})
            ASSERT_EQ(read_file(shorter, 1000000, piece).entries, expected)
                << "cut by " << cut << ", pieces of " << piece;
    }
}

// The plain walk that vnt reports from: the same entries as the reader, and
// every read where the data says it is.
class Walk : public eventfile::EventWalker {
public:
    // Keeps a reference to the data, not a copy, so the string has to outlive the walker.
    Walk(const std::string& data, std::size_t capacity) : data_(data), capacity_(capacity) {}
    std::vector<std::string> entries;
    std::size_t next_offset = 0, last_offset = 0;  // past the last line read; where it began
    bool ok = true;
    // Called for each read. The reads must join up without gap or overlap, hold the bytes the data
    // has at that offset and stay within the size for their role. One failed check leaves `ok`
    // false for the rest of the walk.
    void line(const eventfile::WalkedLine& l) override {
        last_offset = l.offset;
        // A read counts as cut when it fills its size, does not end in a line feed and more data
        // follows. The size is compared before back() is called, so an empty read does not get
        // that far.
        ok = ok && l.offset == next_offset && l.number == line_number_ &&
             data_.compare(l.offset, l.bytes.size(), l.bytes) == 0 && l.bytes.size() <= eventfile::read_size_of(l.role) &&
             l.cut == (l.bytes.size() == eventfile::read_size_of(l.role) && l.bytes.back() != '\n' &&
                       l.offset + l.bytes.size() < data_.size());
        next_offset = l.offset + l.bytes.size();
        // The line number moves on with line feeds, not with reads, so the remainder of a cut line
        // is reported under the same number as its beginning.
        line_number_ += std::count(l.bytes.begin(), l.bytes.end(), '\n');
    }
    // An entry past the capacity is still kept if the walker was not full when last asked, so the
    // block that reaches the capacity is kept to its end.
    void entry(const eventfile::Occurrence& e, long) override {
        if (entries.size() < capacity_ || !full_before_block_)
            entries.push_back(eventfile::reference::entry_text(std::string(e.name()), std::string(e.note()),
                                                    e.month, e.day, e.year));
    }
    // Besides answering, it remembers the answer for entry(), which is why the member is mutable.
    bool full() const override {
        full_before_block_ = entries.size() >= capacity_;
        return full_before_block_;
    }

private:
    const std::string& data_;
    std::size_t capacity_;
    mutable bool full_before_block_ = false;
    long line_number_ = 1;
};

TEST(EventWalk, GivesTheReadersEntriesAndEveryReadInPlace) {
    std::mt19937 rng(1512);
    constexpr std::size_t kUnlimited = 1000000;
    for (int round = 0; round < 8; ++round) {
        const std::string file = random_file(rng, 3000);
        const std::size_t capacity = round % 4 == 3 ? 1 + rng() % 50 : kUnlimited;
        eventfile::TextSource src(file, 4093);
        Walk walk(file, capacity);
        const eventfile::WalkResult r = eventfile::walk_event_file(src, walk);
        std::vector<std::string> expected = eventfile::reference::entries(file, capacity);
        if (capacity < kUnlimited) {
            // The walk hands on the rest of the block that reaches the
            // capacity, as the reader hands it to a full sink; the
            // reference drops it.
            ASSERT_GE(walk.entries.size(), expected.size()) << "round " << round;
            // A block is started with at most capacity - 1 entries in the list, so the surplus is
            // always smaller than one full block. It is cut off below to make the lists
            // comparable.
            ASSERT_LT(walk.entries.size(), expected.size() + eventfile::kEntriesPerBlock)
                << "round " << round;
            walk.entries.resize(expected.size());
        }
        EXPECT_EQ(walk.entries, expected) << "round " << round;
        EXPECT_TRUE(walk.ok) << "round " << round;
        if (r.stop == eventfile::WalkStop::kAtEndMarker) {
            // Nothing is read past the end marker's line.
            EXPECT_NE(file.substr(r.offset, 42).find("**END**"), std::string::npos);
            // The last line reported must be the marker's own; a later offset would mean that the
            // walk read on.
            EXPECT_EQ(walk.last_offset, r.offset) << "round " << round;
        } else if (r.stop == eventfile::WalkStop::kEndOfData) {
            // Reaching the end of the data means that each byte was used, an incomplete last entry
            // included.
            EXPECT_EQ(r.offset, file.size());
        }
    }
}

// Carriage returns and line feeds are removed from the end in whatever order they stand,
// "\r\n\r\r\n" as one run. The return inside "a\rb" stays, and text made of line ends alone
// becomes empty.
TEST(LineEndStripping, RemovesTheWholeRunOnly) {
    EXPECT_EQ(eventfile::strip_line_end("ab\r\n\r\r\n"), "ab");
    EXPECT_EQ(eventfile::strip_line_end("a\rb\n"), "a\rb");
    EXPECT_EQ(eventfile::strip_line_end("\r\n"), "");
    EXPECT_EQ(eventfile::strip_line_end(""), "");
}

}  // namespace
