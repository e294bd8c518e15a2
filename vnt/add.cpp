// vnt add: one event block put in front of the end marker, the file replaced
// whole.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "eventfile/calendar.h"
#include "eventfile/event_reader.h"
#include "eventfile/event_walk.h"
#include "eventfile/text_source.h"
#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/event_files.h"
#include "eventfile/writer.h"
#include "vnt/files.h"
#include "vnt/format_words.h"
#include "vnt/text.h"

namespace vnt {
namespace {

// A year of 0 stands for every year.
struct EntryDate {
    int month = 0, day = 0, year = 0;
};

// "MM/DD" or "MM-DD" (every year), "MM/DD/YYYY" or "YYYY-MM-DD" (one date),
// a date that exists (29 February alone for every year, as it comes every
// leap year); else the reason.
bool parse_entry_date(const std::string& text, EntryDate& d, std::string& why) {
    // One dash anywhere makes the dash the separator, so in a text that mixes both a slash stays
    // inside its part.
    const char separator = text.find('-') != std::string::npos ? '-' : '/';
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    // The year comes last after slashes, first before dashes.
    if (separator == '-' && parts.size() == 3) std::rotate(parts.begin(), parts.begin() + 1, parts.end());
    // The parts are now month, day and perhaps year: "2025-03-14" was split into 2025, 03, 14 and
    // rotated to 03, 14, 2025.
    long m = 0, day = 0, y = 0;
    // Month and day may be up to 99 here, so that 13/40 gets past the test of form and is refused
    // below as a date that does not exist.
    if (parts.size() < 2 || parts.size() > 3 || !parse_number(parts[0], 0, 99, m) ||
        !parse_number(parts[1], 0, 99, day) ||
        (parts.size() == 3 && (parts[2].size() != 4 || !parse_number(parts[2], 0, 9999, y)))) {
        why = "--date takes MM/DD or MM-DD (every year), MM/DD/YYYY or YYYY-MM-DD, not '" + text + "'";
        return false;
    }
    // Four digits with a leading zero, such as 0999, pass the test of form and are refused here.
    // This also keeps a written year 0000 from being taken for the 0 that means every year.
    if (parts.size() == 3 && y < kFirstYear) {
        why = "the year " + parts[2] + " is not one the checker lists: give four digits from 1000";
        return false;
    }
    // Without a year the month lengths are those of a leap year, which lets 02/29 through;
    // 02/29/2025 is refused.
    const bool leap = parts.size() < 3 || eventfile::is_leap_year(static_cast<int>(y));
    // The month is tested first, so month_length is asked only about months 1 to 12.
    const bool real = m >= 1 && m <= 12 && day >= 1 &&
                      day <= eventfile::month_length(static_cast<int>(m), leap);
    if (!real) {
        why = "there is no such date: " + text;
        return false;
    }
    // y is still 0 when the text had no year.
    d = {static_cast<int>(m), static_cast<int>(day), static_cast<int>(y)};
    return true;
}

// A text as code page 437 for the file, or the reason the format cannot hold it.
bool to_file_text(eventfile::Field field, const std::string& text, std::string& out,
                  std::string& why) {
    // The text is tested twice: first whether it converts at all, then whether the converted bytes
    // fit the field. The strict conversion makes an unsuitable character an error to report.
    Cp437Text c = utf8_to_cp437(text, Conversion::kStrict);
    const std::string what = field == eventfile::Field::kName ? "name" : "note";
    const std::string the = "the " + what;
    switch (c.unfit) {
    case Cp437Text::kLineBreak: why = the + " holds a line break, which the format cannot hold"; return false;
    case Cp437Text::kInvalid: why = the + " is not valid UTF-8"; return false;
    case Cp437Text::kControl: why = the + " holds a control character"; return false;
    case Cp437Text::kLacking:
        why = the + " holds '" + std::string(c.character) + "', which code page 437 lacks";
        return false;
    case Cp437Text::kNone: break;
    }
    using eventfile::Unfit;
    // This test needs the converted text, since the limits count code page 437 bytes: an accented
    // letter of two UTF-8 bytes takes one there.
    switch (eventfile::unfit(field, c.text)) {
    case Unfit::kNone: break;
    case Unfit::kLineBreak: why = the + " holds a line break, which the format cannot hold"; return false;
    case Unfit::kZeroByte: why = the + " holds a control character"; return false;
    // The checker looks for a block end where a note may stand, not where a name does. In a note
    // it would therefore cut the block short, while in a name it would mislead only a person
    // reading the file.
    case Unfit::kLeadingBlockEnd:
        why = field == eventfile::Field::kName
                  ? "a name beginning with " + quoted_block_end() + " would read as the end of a block to a person"
                  : "a note beginning with " + quoted_block_end() + " would end the event's block";
        return false;
    // Here it is the other way round: the checker looks for the end marker in the name's place, so
    // a name holding it stops the reading, while in a note it is read as plain text.
    case Unfit::kHoldsEndMarker:
        why = field == eventfile::Field::kName
                  ? "a name holding " + quoted_end_marker() + " would end the file for the checker"
                  : "a note holding " + quoted_end_marker() + " would read as the end of the file to a person";
        return false;
    case Unfit::kTooLong:
        // Code page 437 uses one byte for each character, so the size in bytes is the number of
        // characters.
        why = the + " has " + std::to_string(c.text.size()) + " characters; the checker " +
              "reads at most " + std::to_string(eventfile::field_max(field));
        return false;
    }
    // out is set only when both tests have passed.
    out = std::move(c.text);
    return true;
}

// The new content: the block where the checker would read the next name.
bool with_block(const std::string& path, const std::string& old, const std::string& block,
                std::string& out, std::string& why) {
    // The walk is made only for its result, which tells why and where the reading stopped; this
    // walker takes nothing from the lines.
    eventfile::EventWalker quiet;
    eventfile::TextSource source(old);
    const eventfile::WalkResult r = eventfile::walk_event_file(source, quiet);
    // Completes a last line that has no line feed, so that appended text starts on a line of its
    // own. It is empty when the old content is empty or already ends in a line feed.
    const std::string line_end(!old.empty() && old.back() != '\n' ? eventfile::kLineEnd : "");
    switch (r.stop) {
    case eventfile::WalkStop::kWrongIdentifier:
        why = not_event_file(path) + "; nothing was added";
        return false;
    // A block appended here would be read as the missing lines of the unfinished entry, so the
    // file is refused.
    case eventfile::WalkStop::kCutShort:
        why = "the file ends inside the entry on line " + std::to_string(r.line) + " " +
              check_hint(path) + "; nothing was added";
        return false;
    // The block goes in at the offset of the end marker; the marker and whatever follows it are
    // kept byte for byte after the block.
    case eventfile::WalkStop::kAtEndMarker:
        out = old.substr(0, r.offset) + block + old.substr(r.offset);
        return true;
    case eventfile::WalkStop::kEndInBlock:  // the last block gets its end line first
        out = old + line_end;
        eventfile::append_block_end(out);
        out += block;
        return true;
    // The block goes after all the old data, and no end marker is added.
    case eventfile::WalkStop::kEndOfData:
    case eventfile::WalkStop::kFull:
        out = old + line_end + block;
        return true;
    }
    // Each case above returns, so only a stop value that the switch does not name gets here.
    return false;
}

// The limits come from the format's constants, so the help follows them when they change.
std::string help() {
    return "Usage: vnt add FILE --name TEXT --date DATE [--note TEXT]\n"
           "Add one event to an event data file, in front of its end marker: the name and\n"
           "one occurrence. A date without a year recurs every year. The file is made,\n"
           "with its identifier line and end marker, when it does not exist; otherwise it\n"
           "is replaced whole, every other byte as it was.\n"
           "\n"
           "  -n, --name TEXT        the event's name, at most " + std::to_string(eventfile::kNameMax) +
           " characters\n"
           "  -d, --date DATE        MM/DD or MM-DD for every year, MM/DD/YYYY or\n"
           "                         YYYY-MM-DD for one date\n"
           "      --note TEXT        a note, at most " + std::to_string(eventfile::kNoteMax) +
           " characters, not beginning with " + quoted_block_end() + "\n"
           "      --help             this help\n"
           "\n"
           "Texts are taken as UTF-8 and written in code page 437, the checker's; one\n"
           "that the format cannot hold is refused. Exit status: 0 when the event was\n"
           "added, 1 when the file could not be used, 2 for bad usage or texts.\n";
}

}  // namespace

// Options, date and texts are all tested before update_file is called, so bad usage leaves the
// file alone. Bad arguments end in a usage error, a file that cannot be used in kProblems.
int add_command(int argc, char** argv) {
    enum { kName = 1, kDate, kNote };
    static const option kOptions[] = {{"name", required_argument, nullptr, kName},
                                      {"date", required_argument, nullptr, kDate},
                                      {"note", required_argument, nullptr, kNote},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, kOptions);
    // A negative result means to carry on; anything else is the exit status.
    if (const int end = help_or_usage(p, help().c_str()); end >= 0) return end;
    // A null pointer tells a missing option from one given an empty value. The pointers refer to
    // strings inside p, which must outlive them.
    const std::string* name = nullptr;
    const std::string* date = nullptr;
    std::string note_text;
    // When an option is repeated, the last one counts.
    for (const ParsedOption& o : p.options) {
        if (o.id == kName) name = &o.value;
        if (o.id == kDate) date = &o.value;
        if (o.id == kNote) note_text = o.value;
    }
    if (p.operands.empty()) return no_event_file(p);
    if (p.operands.size() != 1) return usage_error(p.command, "one event data file at a time");
    if (!name) return usage_error(p.command, "--name is missing");
    if (!date) return usage_error(p.command, "--date is missing");

    std::string why, file_name, file_note;
    EntryDate d;
    if (!parse_entry_date(*date, d, why)) return usage_error(p.command, why);
    // A note that was not given goes through as an empty text.
    if (!to_file_text(eventfile::Field::kName, *name, file_name, why) ||
        !to_file_text(eventfile::Field::kNote, note_text, file_note, why))
        return usage_error(p.command, why);
    // An empty --name gets past the null test above and is caught here.
    if (file_name.empty()) return usage_error(p.command, "the name is empty");

    const std::string& path = p.operands.front();
    std::string block;
    eventfile::append_block(block, file_name, file_note, d.month, d.day, d.year);
    // Makes the new content from the old for update_file; when it returns false, reason says why.
    const auto change = [&](bool exists, const std::string& old, std::string& out,
                            std::string& reason) {
        // A new file gets the identifier line, the block and the end marker, while an existing one
        // keeps its own lines around the block.
        if (!exists) {
            out = eventfile::identifier_line() + block + eventfile::end_line();
            return true;
        }
        return with_block(path, old, block, out, reason);
    };
    if (!update_file(path, change, why)) {
        complain(path + ": " + why);
        return kProblems;
    }
    // An event for every year cannot be over, so only one with a year is compared with today.
    if (d.year != 0) {
        const Date when{std::chrono::year(d.year), std::chrono::month(static_cast<unsigned>(d.month)),
                        std::chrono::day(static_cast<unsigned>(d.day))};
        // A past date is only remarked on: the event has been written and the status stays kOk. An
        // event dated today gives 0 days and no remark.
        if (days_between(local_today(), when) < 0)
            complain("note: " + iso_text(when) + " has passed; the checker will not list it");
    }
    return kOk;
}

}  // namespace vnt
