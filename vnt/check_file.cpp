#include "vnt/check_file.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "console/number_words.h"
#include "console/shell_word.h"
#include "console/utf8.h"
#include "eventfile/event_reader.h"
#include "eventfile/event_walk.h"
#include "eventfile/format.h"
#include "eventfile/number.h"
#include "vnt/dates.h"
#include "vnt/first_line.h"
#include "vnt/format_words.h"
#include "vnt/text.h"

namespace vnt {
namespace {

using eventfile::LineRole;

// The window of the checker given files and no option: the whole year.
constexpr int16_t kWholeYear = eventfile::kWindowFilesOnly;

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
    case LineRole::kPastEnd: return "";
    }
    return "";
}

bool is_number(LineRole r) { return r == LineRole::kMonth || r == LineRole::kDay || r == LineRole::kYear; }

// A text of the file as a quoted UTF-8 excerpt for a message.
std::string quoted(std::string_view bytes) {
    constexpr std::size_t kMost = 40;
    std::string shown = cp437_to_utf8(bytes.substr(0, std::min(bytes.size(), kMost)));
    return "\"" + shown + (bytes.size() > kMost ? "...\"" : "\"");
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

// What a day outside its month becomes: nothing for a day that the month
// has (29 February counting for every year, as it comes every leap year).
std::optional<std::string> day_finding(int m, int d, int y) {
    const int month = m == 0 ? 1 : m;  // month 0 counts as January
    const std::string where = kMonthNames[month - 1];
    const std::string told =
        d < 1 ? "day " + std::to_string(d) + " is before the first of "
              : "day " + std::to_string(d) + " is past the end of ";
    const std::string counts = d < 1 ? ": the checker counts back to " : ": the checker counts on to ";
    if (y != 0) {
        const bool leap = eventfile::is_leap_year(y);
        if (d >= 1 && d <= eventfile::month_length(month, leap)) return std::nullopt;
        return told + where + " " + std::to_string(y) + counts +
               date_words(y, eventfile::days_before_month(m, leap) + d, true);
    }
    if (d >= 1 && d <= eventfile::month_length(month, true)) return std::nullopt;
    constexpr int kCommon = 2027, kLeap = 2028;
    const std::string common = date_words(kCommon, eventfile::days_before_month(m, false) + d, false);
    const std::string leap = date_words(kLeap, eventfile::days_before_month(m, true) + d, false);
    // The checker shows an entry of every year this year while its day is
    // still to come and next year once it has passed, each on that year's
    // calendar.
    return told + where + counts + common +
           (leap != common ? " (" + leap + " in a leap year; the year that decides is this year "
                                       "until that day has passed, then the next)"
                           : "");
}

// A byte source whose first bytes can be looked at before they are read.
class HeadSource : public eventfile::ByteSource {
public:
    explicit HeadSource(eventfile::ByteSource& in) : in_(in) {
        head_.resize(kFirstLineHead);
        std::size_t got = 0;
        for (std::size_t n; got < head_.size() && (n = in_.read(&head_[got], head_.size() - got)) > 0;)
            got += n;
        head_.resize(got);
    }
    std::string_view head() const { return head_; }
    // The next byte after the head, taken from the data at once: for a look
    // past the head of a file that is not read again.
    int byte_past_head() {
        char c;
        return in_.read(&c, 1) == 1 ? static_cast<unsigned char>(c) : -1;
    }
    std::size_t read(char* buf, std::size_t size) override {
        if (replayed_ < head_.size()) {
            const std::size_t n = std::min(size, head_.size() - replayed_);
            head_.copy(buf, n, replayed_);
            replayed_ += n;
            return n;
        }
        return in_.read(buf, size);
    }

private:
    eventfile::ByteSource& in_;
    std::string head_;
    std::size_t replayed_ = 0;
};

// The findings of one file, from the walk over its lines.
//
// Some findings wait for lines not yet read: a line beginning with "-" is
// a note meant for an entry when the three lines after it hold numbers, and
// a line longer than its read size is described once the whole of it has
// been seen. They keep their place among the findings meanwhile, and no
// finding at or after that place is handed on before they are settled.
class Checker : public eventfile::EventWalker {
public:
    Checker(const std::string& path, const eventfile::Calendar& cal, long& due_count, const FindingOut& out)
        : conversion_(conversion_line(path)), cal_(cal), due_count_(due_count), out_(out) {}

    void line(const eventfile::WalkedLine& l) override {
        if (l.role == LineRole::kPastEnd) {
            past_end(l);
            track(l.bytes);
            return;
        }
        if (!is_number(l.role)) release(l.number);  // no entry is open: nothing earlier can come
        const std::string_view text = eventfile::strip_line_end(l.bytes);
        const char* role = role_name(l.role);
        if (l.cut && !blocked_) {
            findings_.push_back({{l.number, {}}, kWaiting, kCut, l.role});
            cut_line_ = l.number;
            cut_bytes_.clear();
        }
        // Once the reading is out of step, every later line is misread: only
        // the first finding that put it so is reported.
        blocked_ = blocked_ || l.cut;
        if (text.find('\0') != std::string_view::npos)
            add(l.number, std::string("a zero byte in the ") + role + " line: the checker's " +
                              (is_number(l.role) ? "number" : "text") + " ends there");
        switch (l.role) {
        case LineRole::kName:
            if (!text.empty() && text.front() == eventfile::kBlockEnd)
                add(l.number, after_ninth_
                                  ? "a line beginning with " + quoted_block_end() + " after a block's " +
                                        con::ordinal_word(eventfile::kEntriesPerBlock) +
                                        " entry: the block has ended by itself, and the checker "
                                        "reads this line as the name of an event"
                                  : "a name beginning with " + quoted_block_end() +
                                        ": a line beginning with " + quoted_block_end() +
                                        " ends a block, but the checker reads this one as the name "
                                        "of an event");
            else if (after_ninth_)
                if_numbers_follow(l.number, kTenthEntry);
            utf8_text(l.number, text, role);
            after_ninth_ = false;
            entries_ = 0;
            break;
        case LineRole::kEndMarkerLine:
            if (text != eventfile::kEndMarker)
                add(l.number, "this name line holds " + quoted_end_marker() +
                                  ", so the checker stops reading the file here");
            end_marker_line_ = l.number;
            reading_past_end_ = true;
            break;
        case LineRole::kNote:
            if (text == eventfile::kEndMarker)
                add(l.number, "the end marker in the place of a note: the checker reads it as "
                              "a note; end the block with a line " + quoted_block_end() + " before it");
            utf8_text(l.number, text, role);
            break;
        case LineRole::kTerminator:
            if_numbers_follow(l.number, kDashNote);
            break;
        case LineRole::kMonth:
        case LineRole::kDay:
        case LineRole::kYear: number_line(l.number, text, role); break;
        case LineRole::kIdentifierLine:
        case LineRole::kPastEnd: break;
        }
        track(l.bytes);
    }

    void entry(const eventfile::Occurrence& e, long note_line) override {
        if (++entries_ == eventfile::kEntriesPerBlock) after_ninth_ = true;
        const long line = note_line;  // an entry's line is its first, the note
        const int m = e.month, d = e.day, y = e.year;
        const bool year_ok = listable_year(y);
        if (m < 0 || m > 12) {
            add(line, "month " + std::to_string(m) +
                          " is outside 1-12: the checker never lists this entry");
        } else {
            if (m == 0)
                add(line, "month 0 is outside 1-12: the checker counts the day from 1 January");
            if (year_ok)
                if (auto f = day_finding(m, d, y)) add(line, std::move(*f));
        }
        if (!year_ok)
            add(line, "year " + std::to_string(y) +
                          " is neither 0 nor four digits: the checker never lists this entry");
        if (cal_.due(kWholeYear, e.month, e.day, e.year) && ++due_count_ == eventfile::kMaxDue + 1)
            add(line, "the " + con::ordinal_word(eventfile::kMaxDue + 1) +
                          " entry due within a year: the checker keeps " +
                          std::to_string(eventfile::kMaxDue) +
                          " over all its files and shows none from here on (vnt list shows them all)");
    }

    bool reads_past_end() const override { return reading_past_end_; }

    // After the walk: the findings that wait for what the end of the data
    // settles, those of the way the reading stopped, and all that is left.
    void finish(const eventfile::WalkResult& r) {
        if (line_bytes_ > 0) line_complete();
        for (Waiting& w : findings_) {
            if (w.state != kWaiting) continue;
            if (w.kind == kCut)
                describe_cut(w);
            else
                w.state = kDropped;  // the lines it looked ahead to are not there
        }
        switch (r.stop) {
        case eventfile::WalkStop::kCutShort:
            add(r.line, "the file ends inside this entry, before its year line: the checker drops it");
            [[fallthrough]];
        case eventfile::WalkStop::kEndOfData:
        case eventfile::WalkStop::kEndInBlock:
            add(last_line(), "no end marker: end the file with a line " + quoted_end_marker());
            break;
        case eventfile::WalkStop::kAtEndMarker:
        case eventfile::WalkStop::kWrongIdentifier:
        case eventfile::WalkStop::kFull: break;
        }
        release(-1);
    }

private:
    // The command line that converts a UTF-8 file to code page 437 in place,
    // typographic characters that code page 437 lacks transliterated.
    static std::string conversion_line(const std::string& path) {
        const std::string to = con::shell_path(path + ".new"), from = con::shell_path(path);
        return "LC_ALL=C.UTF-8 iconv -f UTF-8 -t CP437//TRANSLIT -o " + to + " " + from + " && mv " + to +
               " " + from;
    }

    enum State { kReady, kWaiting, kDropped };
    // What a finding waits for: a look ahead is kept when the three lines
    // after its line hold numbers; a cut line is described once all of it
    // has been seen.
    enum Kind { kPlain, kTenthEntry, kDashNote, kCut };
    struct Waiting {
        Finding finding;
        State state;
        Kind kind = kPlain;
        LineRole role = LineRole::kName;  // the cut line's
    };

    void add(long line, std::string message) {
        if (!blocked_) findings_.push_back({{line, std::move(message)}, kReady, kPlain, LineRole::kName});
    }

    // The message of a look ahead that holds.
    static std::string looked_ahead(Kind kind) {
        if (kind == kTenthEntry)
            return "a " + con::ordinal_word(eventfile::kEntriesPerBlock + 1) +
                   " entry in a block: the checker ends a block after " +
                   con::number_word(eventfile::kEntriesPerBlock) +
                   " entries and reads this note as the name of a new event";
        return "a note beginning with " + quoted_block_end() +
               ": the checker takes the line as the end of the block and reads the lines after it "
               "as a new event";
    }

    // Hands on, in line order, every finding before `before` (all of them
    // for -1) unless one that waits comes earlier.
    void release(long before) {
        if (findings_.empty()) return;
        const auto by_line = [](const Waiting& a, const Waiting& b) { return a.finding.line < b.finding.line; };
        if (!std::is_sorted(findings_.begin(), findings_.end(), by_line))
            std::stable_sort(findings_.begin(), findings_.end(), by_line);
        std::size_t n = 0;
        for (; n < findings_.size(); ++n) {
            const Waiting& w = findings_[n];
            if (w.state == kWaiting || (before >= 0 && w.finding.line >= before)) break;
            if (w.state == kReady) out_(w.finding);
        }
        findings_.erase(findings_.begin(), findings_.begin() + static_cast<std::ptrdiff_t>(n));
    }

    void if_numbers_follow(long line, Kind kind) {
        if (!blocked_) findings_.push_back({{line, {}}, kWaiting, kind, LineRole::kName});
    }

    void utf8_text(long line, std::string_view text, const char* role) {
        if (looks_like_utf8(text))
            add(line, std::string("the ") + role + " is written in UTF-8, which the checker shows "
                      "as code page 437 (" + quoted(text) + "): convert the file, characters that "
                      "code page 437 lacks written as the nearest it has, with: " + conversion_);
    }

    void number_line(long line, std::string_view text, const char* role) {
        const eventfile::NumberReading n = eventfile::read_number(text);
        const std::string r = role;
        if (text.empty()) {
            add(line, "the " + r + " line is empty: the checker reads 0");
        } else if (!n.has_digits()) {
            add(line, "no digits in the " + r + " line " + quoted(text) + ": the checker reads 0");
        } else {
            if (n.text_after)
                add(line, "text after the digits in the " + r + " line " + quoted(text) +
                              ": the checker ignores it");
            if (n.full != n.value)
                add(line, "the " + r + " " +
                              std::string(text.substr(n.first_digit, n.past_digits - n.first_digit)) +
                              " does not fit the checker's 16 bits: it keeps " + std::to_string(n.value));
        }
    }

    void past_end(const eventfile::WalkedLine& l) {
        long line = l.number;
        for (const char c : l.bytes) {
            if (c == '\n') {
                ++line;
            } else if (line > end_marker_line_ && std::string_view(" \t\r\x1a").find(c) == std::string_view::npos) {
                add(line, "the checker stops at the end marker on line " + std::to_string(end_marker_line_) +
                              " and never reads this");
                reading_past_end_ = false;
                return;
            }
        }
    }

    // The physical lines of the data, as the reads go past them.
    void track(std::string_view bytes) {
        for (std::size_t from = 0; from < bytes.size();) {
            const std::size_t feed = bytes.find('\n', from);
            const std::string_view part = bytes.substr(from, feed == std::string_view::npos ? feed : feed - from);
            shape_.feed(part);
            line_bytes_ += part.size();
            if (cut_line_ == physical_line_ && cut_bytes_.size() < kCutKept)
                cut_bytes_.append(part.substr(0, kCutKept - cut_bytes_.size()));
            if (feed == std::string_view::npos) break;
            line_complete();
            ++feeds_;
            from = feed + 1;
        }
        last_was_feed_ = !bytes.empty() ? bytes.back() == '\n' : last_was_feed_;
    }

    void line_complete() {
        const bool number_alone = shape_.reading().number_alone();
        const long line = physical_line_;
        for (Waiting& w : findings_) {
            if (w.state != kWaiting) continue;
            const long after = line - w.finding.line;
            const bool look_ahead = w.kind == kTenthEntry || w.kind == kDashNote;
            if (look_ahead && after >= 1 && after <= 3 && (!number_alone || after == 3)) {
                if (number_alone) w.finding.message = looked_ahead(w.kind);
                w.state = number_alone ? kReady : kDropped;
            }
            if (w.kind == kCut && after == 0) describe_cut(w);
        }
        ++physical_line_;
        shape_ = {};
        line_bytes_ = 0;
    }

    // The line that is longer than its read size, now that all of it (or
    // its first kCutKept bytes) has been seen.
    void describe_cut(Waiting& w) {
        const std::size_t size = eventfile::read_size_of(w.role);
        const std::string what = std::string(role_name(w.role)) + " line longer than " +
                                 std::to_string(size - eventfile::kLineEnd.size()) + " characters";
        const std::string_view text = eventfile::strip_line_end(cut_bytes_);
        const bool in_utf8 = line_bytes_ <= kCutKept && !is_number(w.role) && looks_like_utf8(text);
        std::string said = ": the checker";
        if (in_utf8) {
            long characters = 0;
            for (std::size_t pos = 0; pos < text.size(); ++characters) con::next_utf8(text, pos);
            said = " as the checker counts them: it is written in UTF-8, " + std::to_string(characters) +
                   " characters in " + std::to_string(text.size()) + " bytes, and the checker";
        }
        w.finding.message = what + said + " reads at most " + std::to_string(size) +
                            " bytes of it, line end included, and the lines after it out of step "
                            "(what it misreads from here on is not reported)" +
                            (in_utf8 ? "; convert the file with: " + conversion_ : "");
        w.state = kReady;
        cut_line_ = 0;
    }

    // The number of the file's last line.
    long last_line() const { return last_was_feed_ ? feeds_ : feeds_ + 1; }

    static constexpr std::size_t kCutKept = 4096;

    const std::string conversion_;  // for the findings of UTF-8 text
    const eventfile::Calendar& cal_;
    long& due_count_;
    const FindingOut& out_;
    std::vector<Waiting> findings_;  // not yet handed on, in the order they were found
    long cut_line_ = 0;      // the line of a cut that waits, or 0
    std::string cut_bytes_;  // its first kCutKept bytes
    int entries_ = 0;
    bool after_ninth_ = false;
    bool blocked_ = false;
    long end_marker_line_ = 0;
    bool reading_past_end_ = false;
    // The physical line being read: its number, its bytes so far (line
    // feed excluded) and what they read as a number line.
    long physical_line_ = 1;
    std::size_t line_bytes_ = 0;
    eventfile::NumberScan shape_;
    long feeds_ = 0;
    bool last_was_feed_ = false;
};

}  // namespace

void check_data(eventfile::ByteSource& source, const std::string& path,
                const eventfile::Calendar& cal, long& due_count, const FindingOut& out) {
    HeadSource head(source);
    eventfile::ByteSource* walked = &head;
    std::optional<ConvertedLineEnds> converted;
    if (head.head().substr(0, eventfile::kIdentifier.size()) != eventfile::kIdentifier) {
        const IdentifierFault fault =
            identifier_fault(head.head(), [&head] { return head.byte_past_head(); }, path);
        out({1, fault.message});
        if (fault.fix == LineEndFix::kNone) return;
        walked = &converted.emplace(head, fault.fix);
    }
    Checker checker(path, cal, due_count, out);
    checker.finish(eventfile::walk_event_file(*walked, checker));
}

}  // namespace vnt
