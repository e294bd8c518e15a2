// vnt add: one event block put in front of the end marker, the file replaced
// whole.
#include <cstdio>
#include <string>
#include <vector>

#include "checker/calendar.h"
#include "checker/event_reader.h"
#include "checker/event_walk.h"
#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/files.h"
#include "vnt/text.h"

namespace vnt {
namespace {

constexpr std::size_t kNameMax = 40, kNoteMax = 50;

struct EntryDate {
    int month = 0, day = 0, year = 0;
};

// "MM/DD" or "MM/DD/YYYY", a date that exists (29 February alone for every
// year, as it comes every leap year); else the reason.
bool parse_entry_date(const std::string& text, EntryDate& d, std::string& why) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '/')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    long m = 0, day = 0, y = 0;
    if (parts.size() < 2 || parts.size() > 3 || !parse_number(parts[0], 0, 99, m) ||
        !parse_number(parts[1], 0, 99, day) ||
        (parts.size() == 3 && (parts[2].size() != 4 || !parse_number(parts[2], 0, 9999, y)))) {
        why = "--date takes MM/DD (every year) or MM/DD/YYYY, not '" + text + "'";
        return false;
    }
    if (parts.size() == 3 && y < kFirstYear) {
        why = "the year " + parts[2] + " is not one the checker lists: give four digits from 1000";
        return false;
    }
    static const int kLength[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool real = m >= 1 && m <= 12 && day >= 1 && day <= kLength[m] &&
                      !(parts.size() == 3 && m == 2 && day == 29 && !checker::is_leap_year(static_cast<int>(y)));
    if (!real) {
        why = "there is no such date: " + text;
        return false;
    }
    d = {static_cast<int>(m), static_cast<int>(day), static_cast<int>(y)};
    return true;
}

// A text as code page 437 for the file, or the reason the format cannot hold it.
bool to_file_text(const std::string& what, const std::string& text, std::size_t limit,
                  std::string& out, std::string& why) {
    out.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = next_utf8(text, pos);
        const std::string shown = text.substr(at, pos - at);
        if (c == '\r' || c == '\n') {
            why = "the " + what + " holds a line break, which the format cannot hold";
            return false;
        }
        if (c == 0xFFFD && pos - at == 1) {
            why = "the " + what + " is not valid UTF-8";
            return false;
        }
        const int b = cp437_byte(c);
        if (b < 0) {
            why = c < 0x20 || c == 0x7F
                      ? "the " + what + " holds a control character"
                      : "the " + what + " holds '" + shown + "', which code page 437 lacks";
            return false;
        }
        out += static_cast<char>(b);
    }
    if (out.size() > limit) {
        why = "the " + what + " has " + std::to_string(out.size()) + " characters; the checker " +
              "reads at most " + std::to_string(limit);
        return false;
    }
    return true;
}

std::string block_text(const std::string& name, const std::string& note, const EntryDate& d) {
    return name + "\r\n" + note + "\r\n" + std::to_string(d.month) + "\r\n" +
           std::to_string(d.day) + "\r\n" + std::to_string(d.year) + "\r\n-\r\n";
}

// The new content: the block where the checker would read the next name.
bool with_block(const std::string& path, const std::string& old, const std::string& block,
                std::string& out, std::string& why) {
    checker::EventWalker quiet;
    TextSource source(old);
    const checker::WalkResult r = checker::walk_event_file(source, quiet);
    const std::string line_end = !old.empty() && old.back() != '\n' ? "\r\n" : "";
    switch (r.stop) {
    case checker::WalkStop::kWrongIdentifier:
        why = "not an event data file ('vnt check " + path + "' tells more); nothing was added";
        return false;
    case checker::WalkStop::kCutShort:
        why = "the file ends inside the entry on line " + std::to_string(r.line) +
              " ('vnt check " + path + "' tells more); nothing was added";
        return false;
    case checker::WalkStop::kEndMarker:
        out = old.substr(0, r.offset) + block + old.substr(r.offset);
        return true;
    case checker::WalkStop::kEndInBlock:  // the last block gets its end line first
        out = old + line_end + "-\r\n" + block;
        return true;
    case checker::WalkStop::kEndOfData:
    case checker::WalkStop::kFull:
        out = old + line_end + block;
        return true;
    }
    return false;
}

const char kHelp[] =
    "Usage: vnt add FILE --name TEXT --date MM/DD[/YYYY] [--note TEXT]\n"
    "Add one event to an event data file, in front of its end marker: the name and\n"
    "one occurrence. MM/DD alone recurs every year. The file is made, with its\n"
    "identifier line and end marker, when it does not exist; otherwise it is\n"
    "replaced whole, every other byte as it was.\n"
    "\n"
    "  -n, --name TEXT        the event's name, at most 40 characters\n"
    "  -d, --date DATE        MM/DD for every year, or MM/DD/YYYY for one date\n"
    "      --note TEXT        a note, at most 50 characters, not beginning with \"-\"\n"
    "      --help             this help\n"
    "\n"
    "Texts are taken as UTF-8 and written in code page 437, the checker's; one\n"
    "that the format cannot hold is refused. Exit status: 0 when the event was\n"
    "added, 1 when the file could not be used, 2 for bad usage or texts.\n";

}  // namespace

int add_command(int argc, char** argv) {
    enum { kName = 'n', kDate = 'd', kNote = 1 };
    static const option kOptions[] = {{"name", required_argument, nullptr, kName},
                                      {"date", required_argument, nullptr, kDate},
                                      {"note", required_argument, nullptr, kNote},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, "n:d:", kOptions);
    if (const int end = help_or_usage(p, "add", kHelp); end >= 0) return end;
    const std::string* name = nullptr;
    const std::string* date = nullptr;
    std::string note_text;
    for (const ParsedOption& o : p.options) {
        if (o.id == kName) name = &o.value;
        if (o.id == kDate) date = &o.value;
        if (o.id == kNote) note_text = o.value;
    }
    if (p.operands.size() != 1)
        return usage_error("add", p.operands.empty() ? "no event data file given"
                                                     : "one event data file at a time");
    if (!name) return usage_error("add", "--name is missing");
    if (!date) return usage_error("add", "--date is missing");

    std::string why, file_name, file_note;
    EntryDate d;
    if (!parse_entry_date(*date, d, why)) return usage_error("add", why);
    if (!to_file_text("name", *name, kNameMax, file_name, why) ||
        !to_file_text("note", note_text, kNoteMax, file_note, why))
        return usage_error("add", why);
    if (file_name.empty()) return usage_error("add", "the name is empty");
    if (file_name.find("**END**") != std::string::npos)
        return usage_error("add", "a name holding \"**END**\" would end the file for the checker");
    if (!file_note.empty() && file_note.front() == '-')
        return usage_error("add", "a note beginning with \"-\" would end the event's block");

    const std::string& path = p.operands.front();
    const std::string block = block_text(file_name, file_note, d);
    const auto change = [&](bool exists, const std::string& old, std::string& out,
                            std::string& reason) {
        if (!exists) {
            out = std::string(checker::event_file::kIdentifier) + block + "**END**\r\n";
            return true;
        }
        return with_block(path, old, block, out, reason);
    };
    if (!update_file(path, change, why)) {
        complain(path + ": " + why);
        return kProblems;
    }
    if (d.year != 0) {
        const Date when{std::chrono::year(d.year), std::chrono::month(static_cast<unsigned>(d.month)),
                        std::chrono::day(static_cast<unsigned>(d.day))};
        if (days_between(local_today(), when) < 0)
            complain("note: " + iso_text(when) + " has passed; the checker will not list it");
    }
    return kOk;
}

}  // namespace vnt
