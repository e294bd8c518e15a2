// The scan of AUTOEXEC.BAT lines for the batch directory, and the check of
// the file's end before the PATH line is appended.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "harness/case_name.h"
#include "installer/pathline.h"

namespace installer {
namespace {

struct LineCase {
    const char* name;
    const char* line;
    bool path_seen;
    const char* batch_dir;  // "" when the line names no directory
};

std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << c.line; }

class ScanLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScanLine, GivesTheFirstDirectory) {
    const LineCase& c = GetParam();
    PathScan scan;
    scan_line(scan, c.line);
    EXPECT_EQ(scan.path_seen, c.path_seen) << c.line;
    EXPECT_EQ(scan.batch_dir, c.batch_dir) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Lines, ScanLine, ::testing::Values(
    LineCase{"two_directories", "PATH C:\\DOS;C:\\UTIL\n", true, "C:\\DOS\\"},
    LineCase{"equals_sign", "PATH=C:\\BIN\\DOS\n", true, "C:\\BIN\\DOS\\"},
    LineCase{"set_path_lower_case", "set path=c:\\;c:\\dos\n", true, "C:\\"},
    LineCase{"blank_separated", "PATH C:\\UTIL C:\\DOS\n", true, "C:\\UTIL\\"},
    LineCase{"the_appended_line", "PATH = C:\\\n", true, "C:\\"},
    LineCase{"remark_with_classpath", "REM CLASSPATH D:\\OLD\n", true, "D:\\OLD\\"},
    LineCase{"last_line_without_line_end", "PATH C:\\DOS", true, "C:\\DOS\\"},            // last line, no line end
    LineCase{"already_ends_in_backslash", "pAtH c:\\Dos\\\n", true, "C:\\DOS\\"},         // already ends in "\"
    LineCase{"no_drive_letter", "PATH=\\DOS\n", true, "C:\\DOS\\"},             // no drive letter: drive C
    LineCase{"no_drive_letter_then_a_drive", "PATH \\UTIL;C:\\DOS\n", true, "C:\\UTIL\\"},
    LineCase{"backslash_first_on_the_line", "\\TOOLS\\PATHS\n", true, "C:\\TOOLS\\PATHS\\"},  // backslash first on the line
    LineCase{"no_backslash", "PATH=C:\n", true, ""},                          // no backslash: no directory
    LineCase{"path_alone", "PATH\n", true, ""},
    LineCase{"no_path", "ECHO C:\\DOS\n", false, ""},
    LineCase{"path_split_by_a_blank", "PAT H C:\\DOS\n", false, ""},
    LineCase{"empty_line", "\n", false, ""},
    LineCase{"nothing", "", false, ""}),
    harness::CaseName());

TEST(ScanLines, TheLastPathLineDecides) {
    PathScan scan;
    for (const char* line : {"@ECHO OFF\n", "PATH C:\\DOS\n", "SET TEMP=C:\\TMP\n",
                             "PATH C:\\UTIL;%PATH%\n", "ECHO done\n"})
        scan_line(scan, line);
    EXPECT_TRUE(scan.path_seen);
    EXPECT_EQ(scan.batch_dir, "C:\\UTIL\\");
}

TEST(ScanLines, APathLineWithoutDirectoryKeepsTheEarlierOne) {
    PathScan scan;
    scan_line(scan, "PATH C:\\DOS\n");
    scan_line(scan, "PATH %PATH%\n");
    EXPECT_TRUE(scan.path_seen);
    EXPECT_EQ(scan.batch_dir, "C:\\DOS\\");
}

TEST(CutBatchDir, ALongEntryIsCutToSixtyWithItsBackslash) {
    const std::string entry = "C:\\" + std::string(70, 'X');
    const std::string dir = cut_batch_dir("PATH " + entry + ";C:\\DOS");
    ASSERT_EQ(dir.size(), kBatchDirMax);
    EXPECT_EQ(dir, entry.substr(0, kBatchDirMax - 1) + "\\");

    // Exactly sixty with its closing backslash stays whole.
    const std::string sixty = "C:\\" + std::string(56, 'Y') + "\\";
    EXPECT_EQ(cut_batch_dir("PATH " + sixty), sixty);
    // A cut that lands behind a backslash does not double it.
    const std::string cut_at_slash = "C:\\" + std::string(55, 'Z') + "\\" + "MORE";
    EXPECT_EQ(cut_batch_dir("PATH " + cut_at_slash), cut_at_slash.substr(0, 59));
}

TEST(CutBatchDir, StaysWithinTheLineForEveryShape) {
    // Lines made of the characters that steer the cut, in every order up to
    // four long: the result is empty or a directory that ends in "\" and
    // fits, and never reaches outside the line.
    const std::string alphabet = "\\:A ;=P1\n";
    std::string line;
    for (size_t n = 0; n <= 4; ++n) {
        std::string digits(n, 0);
        for (;;) {
            line.clear();
            for (char d : digits) line += alphabet[static_cast<size_t>(d)];
            const std::string dir = cut_batch_dir(line);
            if (line.find('\\') == std::string::npos) {
                EXPECT_TRUE(dir.empty()) << line;
            } else {
                ASSERT_FALSE(dir.empty()) << line;
                EXPECT_EQ(dir.back(), '\\') << line;
                EXPECT_LE(dir.size(), kBatchDirMax) << line;
                EXPECT_EQ(dir.find_first_of(" ;\n"), std::string::npos) << line;
            }
            size_t i = 0;
            while (i < n && ++digits[i] == static_cast<char>(alphabet.size())) digits[i++] = 0;
            if (i == n) break;
        }
    }
}

struct TailCase {
    const char* name;
    std::string bytes;
    Append expected;
};

std::ostream& operator<<(std::ostream& os, const TailCase& c) { return os << c.name; }

class Tail : public ::testing::TestWithParam<TailCase> {};

TEST_P(Tail, DecidesHowToAppend) {
    const TailCase& c = GetParam();
    TailCheck whole;
    whole.feed(c.bytes);
    EXPECT_EQ(whole.result(), c.expected) << c.name;

    // Fed one byte at a time, as blocks may split the file anywhere.
    TailCheck bytewise;
    for (char b : c.bytes) bytewise.feed(std::string_view(&b, 1));
    EXPECT_EQ(bytewise.result(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ends, Tail, ::testing::Values(
    TailCase{"empty", "", Append::kAsIs},
    TailCase{"terminated", "ECHO OFF\r\n", Append::kAsIs},
    TailCase{"open last line", "ECHO OFF\r\nCLS", Append::kNewLineFirst},
    TailCase{"carriage return only", "ECHO OFF\r", Append::kNewLineFirst},
    TailCase{"mark after line end", "ECHO OFF\r\n\x1a", Append::kAsIs},
    TailCase{"mark after open line", "ECHO OFF\x1a", Append::kNewLineFirst},
    TailCase{"mark alone", "\x1a", Append::kAsIs},
    TailCase{"text behind the mark", "ECHO OFF\r\n\x1aREM lost\r\n", Append::kRefuse},
    TailCase{"two marks", "ECHO OFF\r\n\x1a\x1a", Append::kRefuse}),
    harness::CaseName());

}  // namespace
}  // namespace installer
