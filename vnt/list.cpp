// vnt list: every occurrence due within N days, in the checker's order.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "console/number_words.h"
#include "eventfile/due_table.h"
#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/event_files.h"
#include "vnt/text.h"

namespace vnt {
namespace {

// The checker's sort takes quadratic time; beyond this many occurrences
// the list is sorted soonest first, file order among equals.
constexpr std::size_t kExchangeSortMax = 5000;
// Taken from the event file constants, so that the option's check, its error text and the help
// change together with them.
constexpr long kDefaultDays = eventfile::kWindowNoArguments, kMaxDays = eventfile::kWindowMax;

// One occurrence found, with the entry as set_due_entry fills it, so its texts are still in code
// page 437.
struct Listed {
    eventfile::DueEntry entry;
    // An index into the operands; the JSON output looks the file's name up with it, and no path is
    // held for each occurrence.
    std::size_t file;
};

// Keeps each occurrence due within the window, as the checker's scan does,
// but without the due table's limit.
class Collect {
public:
    // Keeps references to the calendar and the vector, so both must outlive the collector.
    Collect(const eventfile::Calendar& cal, int16_t window, std::vector<Listed>& out)
        : cal_(cal), window_(window), out_(out) {}
    // To be called before each file is read, since take() stamps what it finds with the number set
    // last.
    void set_file(std::size_t file) { file_ = file; }
    bool full() const { return false; }
    // due() gives nothing for an occurrence outside the window, else its day as a number on the
    // same scale as cal_.today(). That number is both the sort key and, less today's, the count of
    // days left.
    [[gnu::always_inline]] void take(const eventfile::Occurrence& e) {
        if (const auto adjusted = cal_.due(window_, e.month, e.day, e.year)) {
            Listed& l = out_.emplace_back();
            eventfile::set_due_entry(l.entry, e.name(), e.note(), e.month, e.day, e.year, *adjusted);
            l.file = file_;
        }
    }

private:
    const eventfile::Calendar& cal_;
    int16_t window_;
    std::vector<Listed>& out_;
    std::size_t file_ = 0;
};

std::string help() {
    return "Usage: vnt list [--days N] [--date YYYY-MM-DD] [--json] FILE...\n"
           "List every occurrence in the event data files that falls due within N days\n"
           "from today, in the order the checker shows them, one a line:\n"
           "  YYYY-MM-DD  DAYS  NAME: NOTE\n"
           "\n"
           "  -w, --days N            the window: 0 to " + std::to_string(kMaxDays) +
           " days (default " + std::to_string(kDefaultDays) + ")\n"
           "  -d, --date YYYY-MM-DD   count from this date instead of today\n"
           "  -j, --json              one JSON array of {\"name\", \"note\", \"date\", \"days\",\n"
           "                          \"file\"} objects, texts in UTF-8\n"
           "      --help              this help\n"
           "\n"
           "Unlike the checker, vnt lists more than " + std::to_string(eventfile::kMaxDue) +
           " occurrences and reads more than\n" + con::number_word(eventfile::kMaxFiles) +
           " files; a note on standard error says when the checker would not show\n"
           "them all. Exit status: 0, or 1 when a file could not be read.\n";
}

// "  today  " is nine characters wide, like "  %5d  " with a number of up to five digits, so the
// names line up: 12 days gives five spaces, "12" and two more. The buffer holds even the longest
// int, 11 characters with its sign, plus four spaces and the ending null.
void append_text_line(std::string& out, const std::string& date, int days, const Listed& l) {
    out += date;
    char buf[16];
    if (days == 0)
        out += "  today  ";
    else {
        std::snprintf(buf, sizeof buf, "  %5d  ", days);
        out += buf;
    }
    out += cp437_to_utf8(l.entry.name);
    if (l.entry.note[0] != '\0') {
        out += ": ";
        out += cp437_to_utf8(l.entry.note);
    }
    out += '\n';
}

// Name, note and file go through append_json_string, as they may hold quotes or backslashes. The
// date goes in as it is, being made by iso_text. No comma or line break is added here; the caller
// puts them between objects.
void append_json_object(std::string& out, const std::string& date, int days, const Listed& l,
                        const std::string& file) {
    out += "{\"name\": ";
    append_json_string(out, cp437_to_utf8(l.entry.name));
    out += ", \"note\": ";
    append_json_string(out, cp437_to_utf8(l.entry.note));
    out += ", \"date\": \"" + date + "\", \"days\": " + std::to_string(days) + ", \"file\": ";
    append_json_string(out, file);
    out += '}';
}

}  // namespace

int list_command(int argc, char** argv) {
    enum { kDays = 1, kJson, kDate };
    static const option kOptions[] = {{"days", required_argument, nullptr, kDays},
                                      {"json", no_argument, nullptr, kJson},
                                      {"date", required_argument, nullptr, kDate},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, kOptions);
    if (const int end = help_or_usage(p, help().c_str()); end >= 0) return end;
    long days = kDefaultDays;
    bool json = false;
    Date today = local_today();
    for (const ParsedOption& o : p.options) {
        if (o.id == kDays && !parse_number(o.value, 0, kMaxDays, days))
            return usage_error(p.command, "--days takes a number of days from 0 to " +
                                              std::to_string(kMaxDays) + ", not '" + o.value + "'");
        if (o.id == kJson) json = true;
        if (o.id == kDate) {
            const auto d = date_option(p, o);
            if (!d) return kUsage;
            today = *d;
        }
    }
    if (p.operands.empty()) return no_event_file(p);

    // Made after the options are read, because --date may have replaced today. The same day is
    // used for the window, the day counts and the dates printed.
    const eventfile::Calendar cal = calendar_on(today);
    std::vector<Listed> listed;
    Collect collect(cal, static_cast<int16_t>(days), listed);
    int status = kOk;
    for (std::size_t i = 0; i < p.operands.size(); ++i) {
        collect.set_file(i);
        // A file that cannot be read changes the exit status but does not stop the listing of the
        // others.
        if (!read_event_file(p.operands[i], collect)) status = kProblems;
    }

    // Pointers are taken only now that the vector is complete, since growth would move its
    // elements. Sorting then swaps pointers, not whole entries.
    std::vector<const Listed*> order(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) order[i] = &listed[i];
    const auto key = [](const Listed* l) { return l->entry.adjusted; };
    // At the limit of 5000 there are 12,497,500 pairs to compare. Sharing the sort with the
    // checker is what gives the same order among occurrences of one day, so a standard sort cannot
    // simply take its place.
    if (order.size() <= kExchangeSortMax) {
        eventfile::exchange_sort(order.data(), order.size(), key);
    } else {
        std::stable_sort(order.begin(), order.end(),
                         [&](const Listed* a, const Listed* b) { return key(a) < key(b); });
        complain("note: more than " + std::to_string(kExchangeSortMax) +
                 " occurrences, listed soonest first and in file order on the same day, "
                 "not in the checker's order among them");
    }
    // These notes go through complain, apart from the list itself, so JSON output stays parsable,
    // and they leave the exit status alone.
    if (listed.size() > static_cast<std::size_t>(eventfile::kMaxDue))
        complain("note: " + std::to_string(listed.size()) +
                 " occurrences are due; the checker shows only the first " +
                 std::to_string(eventfile::kMaxDue) + " it reads");
    if (p.operands.size() > static_cast<std::size_t>(eventfile::kMaxFiles))
        complain("note: the checker reads at most " + con::number_word(eventfile::kMaxFiles) + " files");

    // The dates of the window's days, made once.
    std::vector<std::string> dates(static_cast<std::size_t>(days) + 1);
    // Indexed by days from today, both ends included, hence the one element more than `days`. From
    // 2024-02-28 with a window of 2 it holds 2024-02-28, 2024-02-29 and 2024-03-01.
    for (std::size_t d = 0; d < dates.size(); ++d)
        dates[d] = iso_text(add_days(today, static_cast<long>(d)));

    // The lines go out a buffer's worth at a time: only the occurrences
    // are held, never the whole text.
    constexpr std::size_t kFlushAt = std::size_t{64} * 1024;
    std::string out;
    if (json) out += "[";
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Listed& l = *order[i];
        // Lies between 0 and `days`, as take() kept only what is due within the window; the index
        // into `dates` rests on that.
        const int remaining = l.entry.adjusted - cal.today();
        const std::string& date = dates[static_cast<std::size_t>(remaining)];
        if (json) {
            // The separator comes before an object and depends on i, not on whether `out` is
            // empty, so emptying the buffer between two objects does not lose a comma.
            out += i == 0 ? "\n" : ",\n";
            append_json_object(out, date, remaining, l, p.operands[l.file]);
        } else {
            append_text_line(out, date, remaining, l);
        }
        if (out.size() >= kFlushAt) {
            if (!write_output("", out)) return kProblems;
            out.clear();
        }
    }
    // With no occurrences this completes "[]"; otherwise the bracket gets a line of its own.
    if (json) out += order.empty() ? "]\n" : "\n]\n";
    // A failed write outweighs the status gathered so far; otherwise a file that could not be read
    // still shows in the result.
    return write_output("", out) ? status : kProblems;
}

}  // namespace vnt
