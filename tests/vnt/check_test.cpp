// vnt check: one finding a line, as FILE:LINE: message, for what the checker
// would refuse, misread or never show; none for a sound file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/diskette.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

const std::string kId = "WATCHDUE data file\r\n";

std::string entry(const std::string& note, const std::string& m, const std::string& d,
                  const std::string& y) {
    return note + "\r\n" + m + "\r\n" + d + "\r\n" + y + "\r\n";
}

// The findings for `data` as "LINE: message" lines.
std::vector<std::string> findings(const std::string& data, const std::string& date = "2026-06-01") {
    // Each call gets a directory of its own, and the run takes place inside it, so the findings
    // name the file as plain "f.vnt". The default date is fixed because some findings depend on
    // the day of the check.
    Scratch dir;
    dir.write("f.vnt", data);
    const Outcome r = vnt({"check", "--date", date, "f.vnt"}, dir.root().string());
    std::vector<std::string> out;
    // Walks the output line by line; every line, the last included, is taken to end with LF.
    for (std::size_t from = 0; from < r.out.size();) {
        const std::size_t end = r.out.find('\n', from);
        std::string line = r.out.substr(from, end - from);
        EXPECT_EQ(line.rfind("f.vnt:", 0), 0u) << line;
        // Drops the six characters of "f.vnt:", so that "f.vnt:7: no end marker" becomes "7: no
        // end marker".
        out.push_back(line.substr(6));
        from = end + 1;
    }
    // Ties the exit status to the output in every case that goes through here: 0 with no finding,
    // 1 with at least one. Without this, a run that failed and printed nothing would pass for a
    // sound file.
    EXPECT_EQ(r.status, out.empty() ? 0 : 1) << r.out << r.err;
    return out;
}

// Splits the expected text at its first space. The part before it, such as "3: ", must open the
// finding, while the rest may stand anywhere in it, so a case can quote just the telling fragment
// of a long message. Findings that match nothing are ignored; a test that must rule out extra ones
// compares the whole list or its size.
bool has(const std::vector<std::string>& got, const std::string& line_and_text) {
    for (const std::string& g : got)
        if (g.rfind(line_and_text.substr(0, line_and_text.find(' ') + 1), 0) == 0 &&
            g.find(line_and_text.substr(line_and_text.find(' ') + 1)) != std::string::npos)
            return true;
    return false;
}

// Puts the findings one to a line for the failure messages.
std::string show(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

TEST(VntCheck, TheDisketteFilesAndSoundFilesGiveNoFinding) {
    Scratch dir;
    dir.write("DUEWATCH.VNT", harness::diskette_file("DUEWATCH.VNT"));
    dir.write("CALENDAR.VNT", harness::diskette_file("CALENDAR.VNT"));
    const Outcome r = vnt({"check", "DUEWATCH.VNT", "CALENDAR.VNT"}, dir.root().string());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    // Nine entries end a block by themselves; 29 February comes every leap year.
    std::string nine = kId + "Nine\r\n";
    // Nine entries, on the first day of months 1 to 9. No "-" line follows them: the next line,
    // "Leap", must be read as the name of a new block, or the findings would not be empty.
    for (int i = 1; i <= 9; ++i) nine += entry("n" + std::to_string(i), std::to_string(i), "1", "0");
    EXPECT_EQ(findings(nine + "Leap\r\n" + entry("", "2", "29", "0") + entry("x", "2", "29", "2028") +
                       "-\r\n**END**\r\n"),
              std::vector<std::string>{});
    // White space around the digits, all that the checker's conversion skips.
    EXPECT_EQ(findings(kId + "Spaced\r\n" + entry("x", "\f3", "\v5 \t", " \t0\f") + "-\r\n**END**\r\n"),
              std::vector<std::string>{});
}

TEST(VntCheck, LineEndsAndTheIdentifier) {
    const struct {
        std::string data;
        std::vector<std::string> expected;  // "LINE message part"
    } cases[] = {
        {"", {"1: the file is empty"}},
        {"WATCHDUE data file\nDentist\nCheck-up\n3\n14\n2027\n-\n**END**\n",
         {"1: line ends are LF, not CR LF: the checker refuses the file",
          "1: sed -i 's/\\r*$/\\r/' f.vnt"}},
        {"\xEF\xBB\xBFWATCHDUE data file\r\n**END**\r\n", {"1: the file begins with a byte-order mark"}},
        {"watchdue data file\r\n**END**\r\n", {"1: the case of its letters counts"}},
        {"WATCHDUE data file\r\r\n**END**\r\n", {"1: must end with exactly one CR and LF"}},
        {"WATCHDUE data file", {"1: the first line has no line end"}},
        {"WATCHDUE data file\r", {"1: the first line has no line end"}},
        {"BEGIN:VCALENDAR\r\n", {"1: this is not an event data file"}},
        // The exact fault of a first line that is nearly right.
        {"WATCHDUE data file \r\n**END**\r\n",
         {"1: the first line has a blank after \"WATCHDUE data file\": the checker refuses the file; "
          "the line must be exactly \"WATCHDUE data file\""}},
        {"WATCHDUE data file\t \n**END**\n", {"1: the first line has white space after"}},
        {"WATCHDUE data file  ", {"1: the first line has blanks after"}},
        {" WATCHDUE data file\r\n**END**\r\n", {"1: the first line has a blank before \"WATCHDUE data file\""}},
        {"WATCHDUE data file v2\r\n**END**\r\n", {"1: the first line has text after \"WATCHDUE data file\""}},
        {"WATCHDUE data file\rDentist\rCheck-up\r3\r14\r2027\r-\r**END**\r",
         {"1: line ends are CR alone, not CR LF: the checker refuses the file",
          "1: sed -i 's/\\r/\\r\\n/g' f.vnt (the findings below are for the converted file)"}},
    };
    for (const auto& c : cases) {
        const auto got = findings(c.data);
        // Passes when the expected findings are among those given; the counts below are what show
        // that nothing else is reported.
        for (const std::string& e : c.expected) EXPECT_TRUE(has(got, e)) << e << "\n" << show(got);
    }
    // After the conversion the rest is sound: the LF file and the CR file
    // have the one finding; what the conversion leaves wrong is found.
    EXPECT_EQ(findings("WATCHDUE data file\nDentist\nCheck-up\n3\n14\n2027\n-\n**END**\n").size(), 1u);
    EXPECT_EQ(findings("WATCHDUE data file\rDentist\rCheck-up\r3\r14\r2027\r-\r**END**\r").size(), 1u);
    const auto cr = findings("WATCHDUE data file\rDentist\rx\r13\r14\r0\r-\r**END**\r");
    EXPECT_EQ(cr.size(), 2u) << show(cr);
    EXPECT_TRUE(has(cr, "3: month 13 is outside 1-12")) << show(cr);
    // The sed line names the file as one word that sed takes for no option.
    Scratch dir;
    for (const char* name : {"-lf.vnt", "Anna's.vnt"}) dir.write(name, "WATCHDUE data file\n**END**\n");
    // The "--" lets vnt itself take "-lf.vnt" as a file name and not as an option.
    const Outcome r = vnt({"check", "--", "-lf.vnt", "Anna's.vnt"}, dir.root().string());
    EXPECT_NE(r.out.find("sed -i 's/\\r*$/\\r/' ./-lf.vnt "), std::string::npos) << r.out;
    // Within single quotes the shell has no escape for a quote, so the name is closed, an escaped
    // quote is added and the quoting is opened again: 'Anna'\''s.vnt'. The space after the name in
    // the expected text proves that the word ends there.
    EXPECT_NE(r.out.find("sed -i 's/\\r*$/\\r/' 'Anna'\\''s.vnt' "), std::string::npos) << r.out;
}

// Some of the numbers worked out: a 41-character name takes 43 bytes with CR LF, one over the 42
// that are read. Year 67563 less 65536 leaves 2027. Day 30 of February is two days past the 28th,
// hence 2 March, but one past the 29th in a leap year, hence 1 March. The zero byte is inserted
// into the entry, after the "x" of its note, and is built as a string of length one because a "\0"
// literal would count as empty.
TEST(VntCheck, LinesNumbersAndDates) {
    const struct {
        std::string body;  // after the identifier line (line 1)
        std::string expected;
    } cases[] = {
        {"A name of forty-one characters, just one!\r\n" + entry("x", "1", "1", "0") + "-\r\n",
         "2: name line longer than 40 characters: the checker reads at most 42 bytes"},
        {"N\r\n" + entry(std::string(51, 'n'), "1", "1", "0") + "-\r\n",
         "3: note line longer than 50 characters"},
        {"N\r\n" + entry("x", "1", "1", "0") + "-" + std::string(60, '-') + "\r\n", "7: block end line longer than 50"},
        {"N\r\n" + entry("x", "", "1", "0") + "-\r\n", "4: the month line is empty: the checker reads 0"},
        {"N\r\n" + entry("x", "May", "1", "0") + "-\r\n", "4: no digits in the month line \"May\""},
        {"N\r\n" + entry("x", "5", "12th", "0") + "-\r\n", "5: text after the digits in the day line \"12th\""},
        {"N\r\n" + entry("x", "\f5", "\v12th", "0") + "-\r\n", "5: text after the digits in the day line"},
        {"N\r\n" + entry("x", "5", "1", "67563") + "-\r\n", "6: the year 67563 does not fit the checker's 16 bits: it keeps 2027"},
        // What is said of an entry as a whole names its first line, the note.
        {"N\r\n" + entry("x", "13", "1", "0") + "-\r\n", "3: month 13 is outside 1-12: the checker never lists this entry"},
        {"N\r\n" + entry("x", "0", "15", "0") + "-\r\n", "3: month 0 is outside 1-12: the checker counts the day from 1 January"},
        {"N\r\n" + entry("x", "2", "30", "0") + "-\r\n",
         "3: day 30 is past the end of February: the checker counts on to 2 March (1 March in a leap "
         "year; the year that decides is this year until that day has passed, then the next)"},
        {"N\r\n" + entry("x", "4", "31", "2027") + "-\r\n", "3: day 31 is past the end of April 2027: the checker counts on to 1 May 2027"},
        {"N\r\n" + entry("x", "2", "29", "2027") + "-\r\n", "3: day 29 is past the end of February 2027: the checker counts on to 1 March 2027"},
        {"N\r\n" + entry("x", "12", "32", "0") + "-\r\n", "3: the checker counts on to 1 January of the next year"},
        {"N\r\n" + entry("x", "3", "0", "0") + "-\r\n",
         "3: day 0 is before the first of March: the checker counts back to 28 February (29 February in a leap year; "},
        {"N\r\n" + entry("x", "5", "1", "91") + "-\r\n", "3: year 91 is neither 0 nor four digits"},
        {"N\r\n" + entry("x", "5", "1", "0").insert(1, std::string(1, '\0')) + "-\r\n", "3: a zero byte in the note line"},
        {"N\r\n" + entry("M\xC3\xBCller", "5", "1", "0") + "-\r\n", "3: the note is written in UTF-8"},
        // 39 characters of UTF-8 in 42 bytes: too long in bytes, and said so.
        {"Gr\xC3\xBC\xC3\x9F\xC3\xA9 " + std::string(33, 'x') + "\r\n" + entry("x", "1", "1", "0") + "-\r\n",
         "2: name line longer than 40 characters as the checker counts them: it is written in UTF-8, "
         "39 characters in 42 bytes, and the checker reads at most 42 bytes of it, line end included, "
         "and the lines after it out of step (what it misreads from here on is not reported); convert "
         "the file with: LC_ALL=C.UTF-8 iconv -f UTF-8 -t CP437//TRANSLIT -o"},
    };
    for (const auto& c : cases) {
        // The bodies close their last block but leave out the end marker, which is added here so
        // that its absence brings no finding of its own.
        const auto got = findings(kId + c.body + "**END**\r\n");
        EXPECT_TRUE(has(got, c.expected)) << c.expected << "\n" << show(got);
    }
}

// The line that the UTF-8 finding gives converts the file as it stands,
// typographic characters that code page 437 lacks transliterated: after it,
// check finds nothing and list shows the texts as written.
TEST(VntCheck, TheUtf8HintsLineConvertsTheFile) {
    Scratch dir;
    // The literal is split before "Caf" because C is a hexadecimal digit and would otherwise be
    // read as part of the \x9C escape. The blank in the file name makes the quoting in the hint
    // matter.
    dir.write("my list.vnt", kId + "M\xC3\xBCller\xE2\x80\x99s\r\n" + entry("\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D \xE2\x80\x93 ok", "5", "1", "0") + "-\r\n**END**\r\n");
    const Outcome before = vnt({"check", "my list.vnt"}, dir.root().string());
    const std::string hint = "with: ";
    const std::size_t at = before.out.find(hint);
    // Stops the test here if the hint is missing, since the position is used to cut out the
    // command.
    ASSERT_NE(at, std::string::npos) << before.out;
    const std::string line = before.out.substr(at + hint.size(), before.out.find('\n', at) - at - hint.size());
    // The output goes to a second file, and "&&" moves it over the first only if iconv succeeds,
    // so a failed conversion leaves the list as it was.
    EXPECT_EQ(line, "LC_ALL=C.UTF-8 iconv -f UTF-8 -t CP437//TRANSLIT -o 'my list.vnt.new' 'my list.vnt' && "
                    "mv 'my list.vnt.new' 'my list.vnt'");
    // Runs the command exactly as printed, in the directory of the list, because the names in it
    // are relative.
    ASSERT_EQ(run_program("/bin/sh", {"-c", line}, dir.root().string()).status, 0);
    const Outcome after = vnt({"check", "--date", "2027-04-20", "my list.vnt"}, dir.root().string());
    EXPECT_EQ(after.status, 0) << after.out;
    // From 20 April to 1 May is 11 days; year 0 gives the next 1 May, in 2027. The curly quotes,
    // the apostrophe and the dash come back as plain ASCII, while the accented letters survive and
    // are printed in UTF-8.
    EXPECT_EQ(vnt({"list", "--date", "2027-04-20", "my list.vnt"}, dir.root().string()).out,
              "2027-05-01     11  M\xC3\xBCller's: \"Caf\xC3\xA9\" - ok\n");
}

TEST(VntCheck, BlocksAndTheEndMarker) {
    std::string nine = "Nine\r\n";
    for (int i = 1; i <= 9; ++i) nine += entry("n" + std::to_string(i), std::to_string(i), "1", "0");
    const struct {
        std::string body;
        std::string expected;
    } cases[] = {
        {"N\r\n" + entry("x", "1", "1", "0") + "-Bring the tent\r\n5\r\n1\r\n0\r\n-\r\n",
         "7: a note beginning with \"-\": the checker takes the line as the end of the block"},
        {"N\r\n" + entry("x", "1", "1", "0") + "-Bring the tent\r\n\f5\r\n\t1\r\n0\v\r\n-\r\n",
         "7: a note beginning with \"-\""},
        {nine + entry("tenth", "10", "1", "0") + "-\r\n", "39: a tenth entry in a block"},
        {nine + "-\r\n", "39: a line beginning with \"-\" after a block's ninth entry"},
        {"N\r\n" + entry("x", "1", "1", "0") + "**END**\r\n", "7: the end marker in the place of a note"},
        {"**END** of the list\r\n", "2: this name line holds \"**END**\""},
        {"N\r\n" + entry("x", "1", "1", "0") + "-\r\n**END**\r\nLater\r\n", "9: the checker stops at the end marker on line 8"},
        {"N\r\n" + entry("x", "1", "1", "0") + "-\r\n", "7: no end marker"},
        {"N\r\nx\r\n1\r\n1\r\n", "3: the file ends inside this entry, before its year line"},
    };
    for (const auto& c : cases) {
        // Adds the end marker unless the body already has one or the case is about its absence or
        // about a file cut short. With a marker added, "7: no end marker" could not be reported,
        // and the unfinished entry would no longer be the end of the file.
        const auto got = findings(kId + c.body + (c.body.find("END") == std::string::npos &&
                                                          c.expected.find("end marker") == std::string::npos &&
                                                          c.expected.find("ends inside") == std::string::npos
                                                      ? "**END**\r\n"
                                                      : ""));
        EXPECT_TRUE(has(got, c.expected)) << c.expected << "\n" << show(got);
    }
    // What follows the end marker: blank lines and a DOS end-of-file mark are no finding.
    EXPECT_EQ(findings(kId + "**END**\r\n\r\n\x1a"), std::vector<std::string>{});
}

TEST(VntCheck, EntriesPastTheTwoHundredTheCheckerKeeps) {
    // 150 due entries in each of two files: the 201st is the 51st of the second.
    std::vector<Event> events;
    // Days run from 1 to 28 and start again, so each date exists. With year 0 and a check on 1
    // June 2026, all of them fall due in July 2026, well within the year.
    for (int i = 0; i < 150; ++i) events.push_back({"E" + std::to_string(i), "", 7, 1 + i % 28, 0});
    Scratch dir;
    dir.write("a.vnt", vnt_file(events));
    dir.write("b.vnt", vnt_file(events));
    // The order of the files matters: the 150 entries of a.vnt count first, which leaves room for
    // 50 of b.vnt. The exact comparison below also shows that the limit is reported once, at the
    // first entry past it, and not for each of the 100 left over.
    const Outcome r = vnt({"check", "--date", "2026-06-01", "a.vnt", "b.vnt"}, dir.root().string());
    EXPECT_EQ(r.status, 1);
    // Each block is 6 lines from line 2: the 51st note is on line 2 + 50 * 6 + 1.
    EXPECT_EQ(r.out, "b.vnt:303: the 201st entry due within a year: the checker keeps 200 over all "
                     "its files and shows none from here on (vnt list shows them all)\n");
}

}  // namespace
}  // namespace vnt_test
