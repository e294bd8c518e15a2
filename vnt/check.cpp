// vnt check: what the checker would misread in an event data file, one
// finding a line as FILE:LINE: message.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "eventfile/calendar.h"
#include "eventfile/due_table.h"
#include "eventfile/event_reader.h"
#include "eventfile/event_walk.h"
#include "eventfile/number.h"
#include "console/shell_word.h"
#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/files.h"
#include "vnt/text.h"

namespace vnt {
namespace {

using eventfile::LineRole;

// The window of the checker given files and no option: the whole year.
constexpr int16_t kWholeYear = eventfile::kWindowFilesOnly;

struct Finding {
    long line;
    std::string message;
};

const char* role_name(LineRole role) {
    switch (role) {
    case LineRole::kIdentifierLine: return "identifier";
    case LineRole::kName: return "name";
    case LineRole::kEndMarkerLine: return "end marker";
    case LineRole::kNote: return "note";
    case LineRole::kTerminator: return "block end";
    case LineRole::kMonth: return "month";
    case LineRole::kDay: return "day";
    case LineRole::kYear: return "year";
    }
    return "";
}

// A text of the file as a quoted UTF-8 excerpt for a message.
std::string quoted(std::string_view bytes) {
    constexpr std::size_t kMost = 40;
    std::string shown = cp437_to_utf8(bytes.substr(0, std::min(bytes.size(), kMost)));
    return "\"" + shown + (bytes.size() > kMost ? "...\"" : "\"");
}

// The physical lines of the data, for looking ahead of the reading.
class Lines {
public:
    explicit Lines(std::string_view data) : data_(data) {
        for (std::size_t i = 0; i < data.size(); ++i)
            if (data[i] == '\n' && i + 1 < data.size()) starts_.push_back(i + 1);
    }
    long count() const { return static_cast<long>(starts_.size()); }
    // Line n (from 1) without its line end; empty past the end.
    std::string_view operator[](long n) const {
        if (n < 1 || n > count()) return {};
        const std::size_t from = starts_[static_cast<std::size_t>(n - 1)];
        const std::size_t end = data_.find('\n', from);
        return eventfile::strip_line_end(data_.substr(from, end == std::string_view::npos ? end : end - from + 1));
    }
    std::size_t end_of(long n) const {  // the offset just past line n
        return n < count() ? starts_[static_cast<std::size_t>(n)] : data_.size();
    }

private:
    std::string_view data_;
    std::vector<std::size_t> starts_{0};
};

// A number line as the checker converts it: its text up to a zero byte,
// white space and a sign skipped, then the digits.
struct NumberText {
    std::string_view value;
    std::size_t first_digit, past_digits;

    bool has_digits() const { return past_digits > first_digit; }
    std::string_view digits() const { return value.substr(first_digit, past_digits - first_digit); }
    // Anything but white space after the digits, which the conversion ignores.
    bool text_after() const {
        return std::any_of(value.begin() + static_cast<std::ptrdiff_t>(past_digits), value.end(),
                           [](char c) { return !eventfile::detail::is_space(c); });
    }
};

NumberText number_text(std::string_view text) {
    NumberText n{text.substr(0, text.find('\0')), 0, 0};
    bool negative;
    n.first_digit = n.past_digits = eventfile::detail::skip_prefix(n.value, negative);
    while (n.past_digits < n.value.size() && eventfile::detail::is_digit(n.value[n.past_digits]))
        ++n.past_digits;
    return n;
}

// What a number line should hold: white space, an optional sign, digits,
// white space.
bool is_number_line(std::string_view text) {
    const NumberText n = number_text(text);
    return n.has_digits() && !n.text_after();
}

const char* const kMonthNames[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};

// The date the checker counts day number `n` of `year` on, in words, with
// the year when `with_year`, else relative to the year counted in.
std::string date_words(int year, int n, bool with_year) {
    using namespace std::chrono;
    const year_month_day d{sys_days(std::chrono::year(year) / January / 1) + days(n - 1)};
    std::string text = std::to_string(static_cast<unsigned>(d.day())) + " " +
                       kMonthNames[static_cast<unsigned>(d.month()) - 1];
    const int y = static_cast<int>(d.year());
    if (with_year) return text + " " + std::to_string(y);
    if (y > year) return text + " of the next year";
    if (y < year) return text + " of the year before";
    return text;
}

// The findings of one file, from the walk over its lines.
class Checker : public eventfile::EventWalker {
public:
    Checker(const std::string& path, std::string_view data, const eventfile::Calendar& cal, long& due_count)
        : path_(path), lines_(data), cal_(cal), due_count_(due_count) {}

    std::vector<Finding> findings;

    void line(const eventfile::WalkedLine& l) override {
        role_lines_[static_cast<int>(l.role)] = l.number;
        const std::string_view text = eventfile::strip_line_end(l.bytes);
        const char* role = role_name(l.role);
        if (l.cut && l.number != last_cut_) {
            last_cut_ = l.number;
            out_of_step_ = true;
            const std::size_t size = eventfile::read_size_of(l.role);
            add(l.number, std::string(role) + " line longer than " + std::to_string(size - 2) +
                              " characters: the checker reads at most " + std::to_string(size) +
                              " bytes of it, line end included, and the lines after it out of "
                              "step (what it misreads from here on is not reported)");
        }
        if (text.find('\0') != std::string_view::npos)
            add(l.number, std::string("a zero byte in the ") + role + " line: the checker's " +
                              (is_number(l.role) ? "number" : "text") + " ends there");
        switch (l.role) {
        case LineRole::kName:
            if (!text.empty() && text.front() == '-')
                add(l.number, after_ninth_ ? "a line beginning with \"-\" after a block's ninth "
                                             "entry: the block has ended by itself, and the "
                                             "checker reads this line as the name of an event"
                                           : "a name beginning with \"-\": a line beginning with "
                                             "\"-\" ends a block, but the checker reads this one "
                                             "as the name of an event");
            else if (after_ninth_ && numbers_follow(l.number))
                add(l.number, "a tenth entry in a block: the checker ends a block after nine "
                              "entries and reads this note as the name of a new event");
            utf8_text(l.number, text, role);
            after_ninth_ = false;
            entries_ = 0;
            break;
        case LineRole::kEndMarkerLine:
            if (text != eventfile::kEndMarker)
                add(l.number, "this name line holds \"**END**\", so the checker stops reading "
                              "the file here");
            break;
        case LineRole::kNote:
            if (text == eventfile::kEndMarker)
                add(l.number, "the end marker in the place of a note: the checker reads it as "
                              "a note; end the block with a line \"-\" before it");
            utf8_text(l.number, text, role);
            break;
        case LineRole::kTerminator:
            if (numbers_follow(l.number))
                add(l.number, "a note beginning with \"-\": the checker takes the line as the "
                              "end of the block and reads the lines after it as a new event");
            break;
        case LineRole::kMonth:
        case LineRole::kDay:
        case LineRole::kYear: number_line(l.number, text, role); break;
        case LineRole::kIdentifierLine: break;
        }
    }

    void entry(const eventfile::Occurrence& e, long) override {
        if (++entries_ == eventfile::kEntriesPerBlock) after_ninth_ = true;
        const long month_line = role_lines_[static_cast<int>(LineRole::kMonth)];
        const long day_line = role_lines_[static_cast<int>(LineRole::kDay)];
        const long year_line = role_lines_[static_cast<int>(LineRole::kYear)];
        const int m = e.month, d = e.day, y = e.year;
        const bool year_ok = listable_year(y);
        if (m < 0 || m > 12) {
            add(month_line, "month " + std::to_string(m) +
                                " is outside 1-12: the checker never lists this entry");
        } else {
            if (m == 0)
                add(month_line, "month 0 is outside 1-12: the checker counts the day from "
                                "1 January");
            if (year_ok) day_findings(day_line, m, d, y);
        }
        if (!year_ok)
            add(year_line, "year " + std::to_string(y) +
                               " is neither 0 nor four digits: the checker never lists this entry");
        if (cal_.due(kWholeYear, e.month, e.day, e.year) &&
            ++due_count_ == eventfile::DueTable::kCapacity + 1)
            add(role_lines_[static_cast<int>(LineRole::kNote)],
                "the 201st entry due within a year: the checker keeps 200 over all its files "
                "and shows none from here on (vnt list shows them all)");
    }

    // Once the reading is out of step, every later line is misread: only the
    // first finding that put it so is reported.
    void add(long line, std::string message) {
        if (!reported_out_of_step_) findings.push_back({line, std::move(message)});
        reported_out_of_step_ = out_of_step_;
    }

    const Lines& lines() const { return lines_; }

private:
    static bool is_number(LineRole r) {
        return r == LineRole::kMonth || r == LineRole::kDay || r == LineRole::kYear;
    }

    // The three lines after line n hold numbers: line n was meant as the
    // note of an entry, and these as its month, day and year.
    bool numbers_follow(long n) const {
        return is_number_line(lines_[n + 1]) && is_number_line(lines_[n + 2]) &&
               is_number_line(lines_[n + 3]);
    }

    void utf8_text(long line, std::string_view text, const char* role) {
        if (looks_like_utf8(text))
            add(line, std::string("the ") + role + " is written in UTF-8, which the checker shows "
                      "as code page 437 (" + quoted(text) + "): convert the file, characters that "
                      "code page 437 lacks written as the nearest it has, with: "
                      "LC_ALL=C.UTF-8 iconv -f UTF-8 -t CP437//TRANSLIT -o " + con::shell_path(path_ + ".new") +
                      " " + con::shell_path(path_) + " && mv " + con::shell_path(path_ + ".new") + " " +
                      con::shell_path(path_));
    }

    void number_line(long line, std::string_view text, const char* role) {
        const NumberText n = number_text(text);
        const std::string r = role;
        if (text.empty()) {
            add(line, "the " + r + " line is empty: the checker reads 0");
        } else if (!n.has_digits()) {
            add(line, "no digits in the " + r + " line " + quoted(text) + ": the checker reads 0");
        } else {
            if (n.text_after())
                add(line, "text after the digits in the " + r + " line " + quoted(text) +
                              ": the checker ignores it");
            const int64_t full = eventfile::decimal_value(n.value);
            const int16_t kept = eventfile::decimal16(n.value);
            if (full != kept)
                add(line, "the " + r + " " + std::string(n.digits()) +
                              " does not fit the checker's 16 bits: it keeps " + std::to_string(kept));
        }
    }

    void day_findings(long line, int m, int d, int y) {
        const int month = m == 0 ? 1 : m;  // month 0 counts as January
        const std::string where = kMonthNames[month - 1];
        if (y != 0) {
            const bool leap = eventfile::is_leap_year(y);
            if (d >= 1 && d <= eventfile::month_length(month, leap)) return;
            const std::string becomes = date_words(y, eventfile::days_before_month(m, leap) + d, true);
            add(line, day_text(d, where + " " + std::to_string(y)) + becomes);
            return;
        }
        if (d >= 1 && d <= eventfile::month_length(month, true)) return;  // 29 February comes every leap year
        constexpr int kCommon = 2027, kLeap = 2028;
        const std::string common = date_words(kCommon, eventfile::days_before_month(m, false) + d, false);
        const std::string leap = date_words(kLeap, eventfile::days_before_month(m, true) + d, false);
        add(line, day_text(d, where) + common + (leap != common ? " (" + leap + " in leap years)" : ""));
    }

    static std::string day_text(int d, const std::string& month) {
        return d < 1 ? "day " + std::to_string(d) + " is before the first of " + month +
                           ": the checker counts back to "
                     : "day " + std::to_string(d) + " is past the end of " + month +
                           ": the checker counts on to ";
    }

    std::string path_;  // for the commands the findings give
    Lines lines_;
    const eventfile::Calendar& cal_;
    long& due_count_;
    long role_lines_[8] = {};
    long last_cut_ = 0;
    int entries_ = 0;
    bool after_ninth_ = false;
    bool out_of_step_ = false, reported_out_of_step_ = false;
};

// What is wrong with a first line that the identifier test refuses; with
// LF line ends, `converted` is set to the data as after the conversion.
std::string identifier_problem(const std::string& path, std::string_view data,
                               std::string& converted, bool& lf_only) {
    const std::string_view id = eventfile::strip_line_end(eventfile::kIdentifier);
    lf_only = false;
    if (data.empty()) return "the file is empty: an event data file begins with the line \"WATCHDUE data file\"";
    if (data.substr(0, 3) == "\xEF\xBB\xBF")
        return "the file begins with a byte-order mark (bytes EF BB BF), so its first line is not "
               "\"WATCHDUE data file\" and the checker refuses the file: save it without one";
    const std::size_t feed = data.find('\n');
    const std::string_view first = data.substr(0, feed);
    std::string_view bare = first;
    while (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
    const auto same_letters = [&](std::string_view a) {
        return a.size() == id.size() &&
               std::equal(a.begin(), a.end(), id.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    if (bare == id) {
        if (feed == std::string_view::npos)
            return "the first line has no line end: it must end with CR LF";
        if (first.size() == id.size()) {
            lf_only = true;
            // As `sed 's/\r*$/\r/'` converts: every line ends with one CR.
            converted.clear();
            for (std::size_t from = 0; from < data.size();) {
                const std::size_t end = data.find('\n', from);
                std::string_view line = data.substr(from, end == std::string_view::npos ? end : end - from);
                while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                converted.append(line);
                converted += '\r';
                if (end == std::string_view::npos) break;
                converted += '\n';
                from = end + 1;
            }
            return "line ends are LF, not CR LF: the checker refuses the file (\"incorrect "
                   "identifier\"); convert it with: sed -i 's/\\r*$/\\r/' " + con::shell_path(path) +
                   " (the findings below are for the converted file)";
        }
        return "the first line must end with exactly one CR and LF";
    }
    if (same_letters(bare))
        return "the first line must be exactly \"WATCHDUE data file\": the case of its letters "
               "counts, and the checker refuses the file";
    return "the first line is not \"WATCHDUE data file\": this is not an event data file, and "
           "the checker refuses it";
}

// The findings of one file; false when it could not be read.
bool check_file(const std::string& path, const eventfile::Calendar& cal, long& due_count,
                std::vector<Finding>& out) {
    std::string data, why;
    if (!read_whole(path, data, why)) {
        complain(path + ": " + why);
        return false;
    }
    std::string converted;
    std::string_view text = data;
    bool lf_only = false;
    if (text.substr(0, eventfile::kIdentifier.size()) != eventfile::kIdentifier) {
        out.push_back({1, identifier_problem(path, data, converted, lf_only)});
        if (!lf_only) return true;
        text = converted;
    }

    Checker c(path, text, cal, due_count);
    TextSource source(text);
    const eventfile::WalkResult r = eventfile::walk_event_file(source, c);
    const long last = c.lines().count();
    switch (r.stop) {
    case eventfile::WalkStop::kAtEndMarker:
        for (long n = r.line + 1; n <= last; ++n) {
            const std::string_view l = c.lines()[n];
            if (l.find_first_not_of(" \t\r\x1a") != std::string_view::npos) {
                c.add(n, "the checker stops at the end marker on line " +
                             std::to_string(r.line) + " and never reads this");
                break;
            }
        }
        break;
    case eventfile::WalkStop::kCutShort:
        c.add(r.line, "the file ends inside this entry, before its year line: the checker drops it");
        [[fallthrough]];
    case eventfile::WalkStop::kEndOfData:
    case eventfile::WalkStop::kEndInBlock:
        c.add(last, "no end marker: end the file with a line \"**END**\"");
        break;
    case eventfile::WalkStop::kWrongIdentifier:
    case eventfile::WalkStop::kFull: break;
    }
    std::stable_sort(c.findings.begin(), c.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    out.insert(out.end(), c.findings.begin(), c.findings.end());
    return true;
}

const char kHelp[] =
    "Usage: vnt check [--date YYYY-MM-DD] FILE...\n"
    "Read each event data file as the reminder checker reads it and report, one a\n"
    "line as FILE:LINE: message, what it would refuse, misread or never show: line\n"
    "ends, the identifier line, lines longer than their read size, numbers, dates,\n"
    "block ends, the end marker, and entries past the 200 it keeps over all its\n"
    "files (counted from today, or the date given, over a year).\n"
    "\n"
    "  -d, --date YYYY-MM-DD   count the 200 from this date instead of today\n"
    "      --help              this help\n"
    "\n"
    "Exit status: 0 when nothing was found, 1 when something was or a file could\n"
    "not be read, 2 for bad usage.\n";

}  // namespace

int check_command(int argc, char** argv) {
    enum { kDate = 1 };
    static const option kOptions[] = {{"date", required_argument, nullptr, kDate},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, kOptions);
    if (const int end = help_or_usage(p, kHelp); end >= 0) return end;
    Date today = local_today();
    for (const ParsedOption& o : p.options) {
        const auto d = date_option(p, o);
        if (!d) return kUsage;
        today = *d;
    }
    if (p.operands.empty()) return no_event_file(p);

    const eventfile::Calendar cal = calendar_on(today);
    long due_count = 0;
    int status = kOk;
    std::string out;
    for (const std::string& path : p.operands) {
        std::vector<Finding> findings;
        if (!check_file(path, cal, due_count, findings)) status = kProblems;
        for (const Finding& f : findings) {
            out += path + ":" + std::to_string(f.line) + ": " + f.message + "\n";
            status = kProblems;
        }
    }
    return write_output("", out) ? status : kProblems;
}

}  // namespace vnt
