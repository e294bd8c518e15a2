// vnt check proven against the checker: on random number lines and random
// files, what vnt check says the checker reads and lists is what the
// checker's own reader and scan give, line by line. vnt check runs as the
// program; the checker's side is its reader (eventfile::read_blocks) and
// its scan into the due table (checker::scan_source), linked here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "checker/scan.h"
#include "eventfile/calendar.h"
#include "eventfile/due_table.h"
#include "eventfile/event_reader.h"
#include "eventfile/event_walk.h"
#include "eventfile/line_reader.h"
#include "eventfile/text_source.h"
#include "vnt_run.h"

namespace vnt_test {
namespace {

using namespace std::chrono;

// vnt check's findings for one file, by line.
std::map<long, std::vector<std::string>> check_findings(const std::string& data, const std::string& date) {
    Scratch dir;
    dir.write("f.vnt", data);
    const Outcome r = vnt({"check", "--date", date, "f.vnt"}, dir.root().string());
    EXPECT_NE(r.status, 2) << r.err;
    std::map<long, std::vector<std::string>> out;
    for (std::size_t from = 0; from < r.out.size();) {
        const std::size_t end = r.out.find('\n', from);
        const std::string line = r.out.substr(from, end - from);
        const std::size_t colon = line.find(':', 6);
        EXPECT_EQ(line.rfind("f.vnt:", 0), 0u) << line;
        out[std::stol(line.substr(6, colon - 6))].push_back(line.substr(colon + 2));
        from = end + 1;
    }
    return out;
}

bool any_holds(const std::vector<std::string>& messages, const std::string& part) {
    for (const std::string& m : messages)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

struct Entry {
    std::string name, note;
    int16_t month, day, year;
    bool operator==(const Entry&) const = default;
};

// The checker's reader: every entry, in file order.
std::vector<Entry> reader_entries(const std::string& data) {
    struct Collect : eventfile::OccurrenceSink {
        std::vector<Entry> all;
        bool full() const override { return false; }
        void take(const eventfile::Occurrence& e) override {
            const auto text = [](std::string_view s) { return std::string(s.substr(0, s.find('\0'))); };
            all.push_back({text(e.name()), text(e.note()), e.month, e.day, e.year});
        }
    } collect;
    eventfile::TextSource source(data);
    eventfile::LineReader in(source);
    if (eventfile::identifier_ok(in)) eventfile::read_blocks(in, collect);
    return collect.all;
}

// ---- Number lines ----------------------------------------------------------

// A number line of at most 17 bytes (so that it fits its read with CR LF):
// white space of every kind the conversion skips, signs, digits to past 16
// bits, and text after the digits.
std::string random_number_line(std::mt19937& rng) {
    static const std::string kSpace = " \t\v\f\r";
    static const std::string kAfter = std::string(" \t\v\f\rx-+:/5\x82\xB9", 14) + std::string(1, '\0');
    std::string s;
    for (auto n = rng() % 4; n > 0; --n) s += kSpace[rng() % kSpace.size()];
    const auto sign = rng() % 8;
    s += sign == 0 ? "+" : sign == 1 ? "-" : sign == 2 ? "+-" : "";
    const auto digits = static_cast<unsigned>(rng() % 3 == 0 ? rng() % 16 : rng() % 5);
    for (unsigned n = 0; n < digits; ++n) s += static_cast<char>('0' + rng() % 10);
    if (rng() % 3 == 0)
        for (auto n = rng() % 4 + 1; n > 0; --n) s += kAfter[rng() % kAfter.size()];
    return s.substr(0, 17);
}

TEST(VntCheckClaims, TheValueOfEveryNumberLineIsTheCheckersOwn) {
    std::mt19937 rng(20261226);
    long lines_compared = 0;
    for (int file = 0; file < 12; ++file) {
        // Blocks of eight entries; entry k's number lines at known lines.
        std::string data = "WATCHDUE data file\r\n";
        long line = 1;
        std::vector<std::pair<long, std::string>> numbers;  // line and its text
        for (int block = 0; block < 40; ++block) {
            data += "Block\r\n";
            ++line;
            for (int k = 0; k < 8; ++k) {
                data += "note\r\n";
                line += 1;
                for (int n = 0; n < 3; ++n) {
                    const std::string text = random_number_line(rng);
                    data += text + "\r\n";
                    numbers.push_back({++line, text});
                }
            }
            data += "-\r\n";
            ++line;
        }
        data += "**END**\r\n";

        const auto findings = check_findings(data, "2026-06-01");
        const std::vector<Entry> read = reader_entries(data);
        ASSERT_EQ(read.size() * 3, numbers.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const auto& [at, text] = numbers[i];
            const Entry& e = read[i / 3];
            const int16_t checker = i % 3 == 0 ? e.month : i % 3 == 1 ? e.day : e.year;
            const auto found = findings.find(at);
            const std::vector<std::string> said = found == findings.end() ? std::vector<std::string>{} : found->second;
            const std::string shown = "line " + std::to_string(at) + " \"" + text + "\"";

            // What the C library makes of the text (it ends at a zero byte).
            const std::string c_text = text.substr(0, text.find('\0'));
            char* past = nullptr;
            const long long written = std::strtoll(c_text.c_str(), &past, 10);
            const bool digits = past != c_text.c_str();
            bool text_after = false;
            for (const char* p = past; *p != '\0'; ++p) text_after = text_after || std::string(" \t\v\f\r").find(*p) == std::string::npos;

            // The value vnt check says the checker reads.
            long long claimed = written;
            std::smatch keeps;
            for (const std::string& m : said) {
                if (m.find(": the checker reads 0") != std::string::npos) claimed = 0;
                static const std::regex kKeeps(" does not fit the checker's 16 bits: it keeps (-?[0-9]+)$");
                if (std::regex_search(m, keeps, kKeeps)) claimed = std::stoll(keeps[1]);
            }
            ++lines_compared;
            ASSERT_EQ(claimed, checker) << shown;
            // And what it says of the line is so.
            EXPECT_EQ(any_holds(said, ": the checker reads 0"), !digits) << shown;
            EXPECT_EQ(any_holds(said, "text after the digits"), digits && text_after) << shown;
            EXPECT_EQ(any_holds(said, "does not fit the checker's 16 bits"), digits && written != checker) << shown;
        }
    }
    EXPECT_GT(lines_compared, 10000);
}

// ---- Random files ------------------------------------------------------------

std::string random_text(std::mt19937& rng, std::size_t most) {
    static const std::string kBytes = std::string("abcde KLM 019-,.*\x82\x9B\xE1\x01\x1A\t", 22);
    std::string s;
    for (std::size_t n = rng() % (most + 1); n > 0; --n) s += kBytes[rng() % kBytes.size()];
    return s;
}

// A file of blocks with all a file can go wrong in: dates the checker
// counts on or back, months and years it never lists, notes beginning with
// "-", tenth entries, lines too long, an end marker in a name, text after
// the end marker, a file cut short; and sometimes enough due entries to
// pass the 200 the checker keeps.
std::string random_file(std::mt19937& rng, int year) {
    std::string s = "WATCHDUE data file\r\n";
    const bool many = rng() % 4 == 0;
    const int blocks = many ? 40 : static_cast<int>(rng() % 14);
    for (int b = 0; b < blocks; ++b) {
        const auto shape = static_cast<unsigned>(many ? 99 : rng() % 40);
        std::string name = shape == 0 ? "The list **END**" : shape == 1 ? std::string(44, 'n') : "E" + random_text(rng, 12);
        s += name + "\r\n";
        const int n = many ? 9 : static_cast<int>(rng() % 11);
        for (int i = 0; i < n; ++i) {
            const auto kind = static_cast<unsigned>(many ? 99 : rng() % 30);
            std::string note = kind == 0 ? "-bring the tent" : kind == 1 ? std::string(55, 'x') : random_text(rng, 20);
            if (kind > 1 && !note.empty() && note[0] == '-') note[0] = '+';
            const auto pick = static_cast<unsigned>(rng() % 12);
            const int month = pick == 0 ? static_cast<int>(rng() % 15) - 1 : pick == 1 ? 2 : 1 + static_cast<int>(rng() % 12);
            const int day = pick <= 2 ? static_cast<int>(rng() % 40) - 1 : 1 + static_cast<int>(rng() % 28);
            const int years[] = {0, 0, 0, 0, year, year + 1, year - 1, 91, 40000};
            const int y = many ? 0 : years[rng() % 9];
            s += note + "\r\n" + std::to_string(month) + "\r\n" + std::to_string(day) + "\r\n" +
                 std::to_string(y) + "\r\n";
        }
        if (n < 9 || (!many && rng() % 5 == 0)) s += "-\r\n";
    }
    const auto end = static_cast<unsigned>(rng() % 6);
    if (end > 0) s += "**END**\r\n";
    if (end == 1) s += "\r\n  \x1a";
    if (end == 2) s += "Later\r\n";
    if (!many && rng() % 8 == 0) s.resize(s.size() * (rng() % 100) / 100);
    return s;
}

struct Walked {
    std::vector<std::pair<long, Entry>> entries;  // note line and entry
    eventfile::WalkResult result;
};

Walked walk(const std::string& data) {
    struct Lines : eventfile::EventWalker {
        Walked w;
        void entry(const eventfile::Occurrence& e, long note_line) override {
            const auto text = [](std::string_view s) { return std::string(s.substr(0, s.find('\0'))); };
            w.entries.push_back({note_line, {text(e.name()), text(e.note()), e.month, e.day, e.year}});
        }
    } lines;
    eventfile::TextSource source(data);
    lines.w.result = eventfile::walk_event_file(source, lines);
    return lines.w;
}

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};

// "2 March", "1 January of the next year", "31 May 2027" as a date, the
// year being `year` where the text names none.
year_month_day date_of_words(const std::string& words, int year) {
    static const std::regex kWords("^(-?[0-9]+) ([A-Za-z]+)( of the next year| of the year before| ([0-9]{4}))?$");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(words, m, kWords)) << words;
    if (m.empty()) return {};
    unsigned month = 0;
    for (unsigned i = 0; i < 12; ++i)
        if (m[2] == kMonths[i]) month = i + 1;
    int y = year;
    if (m[3] == " of the next year") y = year + 1;
    if (m[3] == " of the year before") y = year - 1;
    if (m[4].matched) y = std::stoi(m[4]);
    return std::chrono::year(y) / std::chrono::month(month) / std::chrono::day(static_cast<unsigned>(std::stoi(m[1])));
}

TEST(VntCheckClaims, TheEntriesItSaysTheCheckerListsAreTheOnesItLists) {
    std::mt19937 rng(20261227);
    const char* const dates[] = {"2026-06-01", "2027-12-20", "2028-02-29", "2028-03-01",
                                 "2029-06-01", "2027-01-15", "2099-11-30", "2030-02-28"};
    long listed_compared = 0, never_compared = 0, dates_compared = 0, past_200 = 0;
    for (int run = 0; run < 160; ++run) {
        const std::string date = dates[run % 8];
        const year_month_day today{std::chrono::year(std::stoi(date.substr(0, 4))),
                                   std::chrono::month(static_cast<unsigned>(std::stoi(date.substr(5, 2)))),
                                   std::chrono::day(static_cast<unsigned>(std::stoi(date.substr(8, 2))))};
        const int year = static_cast<int>(today.year());
        const std::string data = random_file(rng, year);
        const auto said = check_findings(data, date);
        const auto said_at = [&](long line) {
            const auto f = said.find(line);
            return f == said.end() ? std::vector<std::string>{} : f->second;
        };

        // The walk vnt check reads with hands on the checker's entries.
        const Walked w = walk(data);
        std::vector<Entry> walked;
        for (const auto& [line, e] : w.entries) walked.push_back(e);
        ASSERT_EQ(walked, reader_entries(data)) << data;

        // Where the reading went out of step, vnt check stops reporting.
        long out_of_step = 1L << 40;
        for (const auto& [line, messages] : said)
            if (any_holds(messages, " characters: the checker reads at most") ||
                any_holds(messages, " characters as the checker counts them"))
                out_of_step = std::min(out_of_step, line);

        // The checker's scan, as given files and no option: the whole year.
        static eventfile::DueTable table;
        ASSERT_TRUE(table.allocate());
        const eventfile::Calendar cal(static_cast<int16_t>(year), static_cast<int16_t>(static_cast<unsigned>(today.month())),
                                      static_cast<int16_t>(static_cast<unsigned>(today.day())));
        eventfile::TextSource source(data);
        checker::scan_source(source, eventfile::kWindowFilesOnly, cal, table);

        std::size_t stored = 0;  // of the table, in the order of collection
        long first_unkept = 0;   // the note line of the first due entry past the 200
        for (const auto& [line, e] : w.entries) {
            const auto due = cal.due(eventfile::kWindowFilesOnly, e.month, e.day, e.year);
            const bool kept = due && stored < static_cast<std::size_t>(table.count());
            if (kept) {
                const eventfile::DueEntry& t = table[static_cast<int>(stored++)];
                ASSERT_TRUE(t.name == e.name && t.note == e.note && t.month == e.month && t.day == e.day &&
                            t.year == e.year && t.adjusted == *due) << "line " << line;
            } else if (due && first_unkept == 0) {
                first_unkept = line;
            }
            if (line >= out_of_step) continue;
            const std::vector<std::string> messages = said_at(line);

            // "never lists": not due on this day, nor on any of a spread of days.
            if (any_holds(messages, "the checker never lists this entry")) {
                ++never_compared;
                EXPECT_FALSE(due) << "line " << line;
                for (int y = 1980; y <= 2107; y += 7)
                    for (const int m : {1, 6, 12})
                        EXPECT_FALSE(eventfile::Calendar(static_cast<int16_t>(y), static_cast<int16_t>(m), 28).due(eventfile::kWindowFilesOnly, e.month, e.day, e.year))
                            << "line " << line << " on " << y;
            }
            // A day outside its month: the date it says the checker shows
            // the entry on is the date the checker shows it on.
            static const std::regex kCounts(
                ": the checker counts (on|back) to (.+?)( \\((.+) in a leap year; the year that decides is "
                "this year until that day has passed, then the next\\))?$");
            for (const std::string& m : messages) {
                std::smatch c;
                if (!kept || !std::regex_search(m, c, kCounts)) continue;
                const year_month_day shown{sys_days(today) + days(*due - cal.today())};
                int counted_in = year;
                std::string words = c[2];
                if (e.year != 0) {
                    counted_in = e.year;
                } else if (c[3].matched) {
                    // The claim's own rule: this year's while its day is to
                    // come this year, else the next year's.
                    const year_month_day here = date_of_words(eventfile::is_leap_year(year) ? std::string(c[4]) : words, year);
                    counted_in = sys_days(here) < sys_days(today) ? year + 1 : year;
                    if (eventfile::is_leap_year(counted_in)) words = c[4];
                } else {
                    const year_month_day here = date_of_words(words, year);
                    counted_in = sys_days(here) < sys_days(today) ? year + 1 : year;
                }
                ++dates_compared;
                EXPECT_EQ(sys_days(date_of_words(words, counted_in)), sys_days(shown))
                    << "line " << line << ": " << m << " (today " << date << ")";
            }
            if (kept) ++listed_compared;
        }

        // The 201st due entry is where vnt check says the checker stops.
        long said_201st = 0;
        for (const auto& [line, messages] : said)
            if (any_holds(messages, "the 201st entry due within a year")) said_201st = line;
        if (first_unkept == 0 || first_unkept < out_of_step) {
            EXPECT_EQ(said_201st, first_unkept) << data.size();
            past_200 += first_unkept != 0;
        }

        // An entry cut short by the end of the file is dropped, as said.
        for (const auto& [line, messages] : said)
            if (line < out_of_step && any_holds(messages, "the file ends inside this entry")) {
                EXPECT_EQ(w.result.stop, eventfile::WalkStop::kCutShort);
                EXPECT_EQ(w.result.line, line);
            }
    }
    EXPECT_GT(listed_compared, 2000);
    EXPECT_GT(never_compared, 100);
    EXPECT_GT(dates_compared, 50);
    EXPECT_GT(past_200, 10);
}

// What vnt list shows for a day past the end of February, from a day after
// it: the next year's leap decides, as vnt check says.
TEST(VntCheckClaims, TheNextYearsLeapDecidesOnceTheDayHasPassed) {
    Scratch dir;
    dir.write("f.vnt", vnt_file({{"Late", "", 2, 30, 0}}));
    const struct {
        const char* today;
        const char* shown;
    } cases[] = {{"2029-06-01", "2030-03-02"}, {"2027-06-01", "2028-03-01"},
                 {"2028-01-10", "2028-03-01"}, {"2027-01-10", "2027-03-02"}};
    for (const auto& c : cases) {
        const Outcome r = vnt({"list", "--days", "365", "--date", c.today, "f.vnt"}, dir.root().string());
        EXPECT_EQ(r.out.substr(0, 10), c.shown) << c.today << ": " << r.out;
    }
    const Outcome r = vnt({"check", "f.vnt"}, dir.root().string());
    EXPECT_NE(r.out.find("f.vnt:3: day 30 is past the end of February: the checker counts on to 2 March "
                         "(1 March in a leap year; the year that decides is this year until that day has "
                         "passed, then the next)"),
              std::string::npos) << r.out;
}

// One line for each entry in every command: check's findings about an
// entry and export's note that it left it out name the same line.
TEST(VntCheckClaims, CheckAndExportNameTheSameLineForAnEntry) {
    Scratch dir;
    dir.write("f.vnt", "WATCHDUE data file\r\nOdd\r\nnote\r\n13\r\n1\r\n0\r\nx\r\n5\r\n1\r\n91\r\n-\r\n**END**\r\n");
    const Outcome check = vnt({"check", "f.vnt"}, dir.root().string());
    const Outcome exported = vnt({"export", "--date", "2026-12-22", "f.vnt"}, dir.root().string());
    EXPECT_NE(check.out.find("f.vnt:3: month 13 is outside 1-12"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("f.vnt:7: year 91 is neither 0 nor four digits"), std::string::npos) << check.out;
    EXPECT_NE(exported.err.find("vnt: f.vnt:3: \"Odd\" left out: month 13"), std::string::npos) << exported.err;
    EXPECT_NE(exported.err.find("vnt: f.vnt:7: \"Odd\" left out: year 91"), std::string::npos) << exported.err;
}

}  // namespace
}  // namespace vnt_test
