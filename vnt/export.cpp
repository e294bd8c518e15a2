// vnt export: the entries of event data files as an iCalendar file, or as
// the items of a vdir, one all-day event per entry, on exactly the dates the
// checker shows it. Each file is read as the checker reads it, entry by
// entry, and each entry written as it comes: memory stays flat in the
// files' size.
#include <libical/ical.h>

#include <memory>
#include <string>

#include "eventfile/event_walk.h"
#include "vnt/checker_dates.h"
#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/entry_uids.h"
#include "vnt/event_files.h"
#include "vnt/files.h"
#include "vnt/libical_use.h"
#include "vnt/text.h"
#include "vnt/vdir.h"
#include "vnt/vevent_writer.h"

namespace vnt {
namespace {

// The usage message and the help text below spell this number out as well; change them together.
constexpr long kMaxAlarmDays = 365;

// Where the events go: one calendar (standard output or a file), or a vdir.
class Sink {
public:
    virtual ~Sink() = default;
    // Takes one finished event; false means it could not be written. `vevent` is the exporter's
    // buffer, cleared for the next entry, so a sink must copy what it keeps.
    virtual bool put(const std::string& uid, std::string& vevent) = 0;
};

// Only the events pass through here; export_command writes the calendar's beginning and end around
// them.
class CalendarSink : public Sink {
public:
    explicit CalendarSink(Output& out) : out_(out) {}
    bool put(const std::string&, std::string& vevent) override { return out_.write(vevent); }

private:
    Output& out_;
};

class VdirSink : public Sink {
public:
    explicit VdirSink(Vdir& vdir) : vdir_(vdir) {}
    // Each item is a file of its own, so every event is wrapped in a whole calendar.
    bool put(const std::string& uid, std::string& vevent) override {
        return vdir_.put(uid, calendar_begin(false) + vevent + calendar_end());
    }

private:
    Vdir& vdir_;
};

// Every entry the checker's reader hands on, written to the sink as it
// comes.
class Exporter : public eventfile::EventWalker {
public:
    // Keeps references only: all four objects must outlive the exporter.
    Exporter(CheckerDates& dates, VeventWriter& writer, EntryUids& uids, Sink& sink)
        : dates_(dates), writer_(writer), uids_(uids), sink_(sink) {}

    // Must come before the walk of each file, as entry() uses both names. Complaints give the full
    // path, while UIDs take the part after the last slash: "a/b.dat" gives "b.dat", so another
    // folder leaves the UIDs as they were.
    void start_file(const std::string& path) {
        path_ = path;
        const std::size_t slash = path.rfind('/');
        file_name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    bool failed() const { return failed_; }

    // Called by the walk for each entry. The dates come first, since an entry without them is
    // dropped with a complaint and needs no UID; the UID is then used both in the event's text and
    // as the sink's key.
    void entry(const eventfile::Occurrence& e, long note_line) override {
        // Cuts at the first zero byte; without one, find() gives npos and substr() keeps the whole
        // text.
        const auto text = [](std::string_view s) { return std::string(s.substr(0, s.find('\0'))); };
        const std::string name = text(e.name()), note = text(e.note());
        const std::string where = path_ + ":" + std::to_string(note_line) + ": \"" + cp437_to_utf8(name) + "\"";
        const EntryDates& dates = dates_.of(e.month, e.day, e.year);
        if (dates.kind == EntryDates::kNone) {
            complain(where + " left out: " + dates.why);
            return;
        }
        // The name goes in as the file's own bytes, not as the UTF-8 made for messages. Changing
        // what is passed here would change the UIDs, and calendars would take the events for new
        // ones.
        const std::string uid = uids_.next(file_name_, name, e.month, e.day, e.year);
        vevent_.clear();
        writer_.append(name, note, dates, uid, vevent_);
        // After a failed put nothing more is written, but the walk still runs to the end of this
        // file; export_command looks at failed() between files.
        if (!failed_ && !sink_.put(uid, vevent_)) failed_ = true;
    }

private:
    CheckerDates& dates_;
    VeventWriter& writer_;
    EntryUids& uids_;
    Sink& sink_;
    std::string path_, file_name_, vevent_;
    bool failed_ = false;
};

const char kHelp[] =
    "Usage: vnt export [-o OUT.ics | --vdir DIR] [--alarm DAYS] [--date YYYY-MM-DD]\n"
    "                  FILE...\n"
    "Write the entries of the event data files as one iCalendar (RFC 5545) file:\n"
    "an all-day event for each entry, on the dates the checker shows it. An entry\n"
    "for every year repeats yearly, by a rule that gives the checker's dates in\n"
    "every year (29 February: the 60th day of the year). The UID of an entry stays\n"
    "the same while the file's name, the event's name and the date stay, so a\n"
    "calendar that subscribes to the file updates its events.\n"
    "\n"
    "  -o, --output FILE       write to FILE (replaced whole, and only when every\n"
    "                          file could be read) instead of standard output\n"
    "      --vdir DIR          keep DIR as a vdir instead: one UID.ics for each\n"
    "                          entry, for vdirsyncer and khal\n"
    "  -a, --alarm DAYS        a reminder that many days before each event (0 to 365)\n"
    "  -d, --date YYYY-MM-DD   export as on this date instead of today\n"
    "      --help              this help\n"
    "\n"
    "An entry that no calendar can show as the checker does is left out, with a\n"
    "note on standard error. Exit status: 0, or 1 when a file could not be used.\n";

}  // namespace

// All options and operands are checked before any output is opened, so a usage error leaves the
// output untouched. After that the files are walked in the order given into one sink, and the
// output is completed at the end.
int export_command(int argc, char** argv) {
    enum { kOutput = 1, kAlarm, kDate, kVdir };
    static const option kOptions[] = {{"output", required_argument, nullptr, kOutput},
                                      {"alarm", required_argument, nullptr, kAlarm},
                                      {"date", required_argument, nullptr, kDate},
                                      {"vdir", required_argument, nullptr, kVdir},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, kOptions);
    if (const int end = help_or_usage(p, kHelp); end >= 0) return end;
    std::string output, vdir_path;
    // Outside the range that --alarm accepts, so that no option and "--alarm 0" stay different.
    long alarm = -1;
    Date today = local_today();
    for (const ParsedOption& o : p.options) {
        if (o.id == kOutput) output = o.value;
        if (o.id == kVdir) vdir_path = o.value;
        if (o.id == kAlarm && !parse_number(o.value, 0, kMaxAlarmDays, alarm))
            return usage_error(p.command, "--alarm takes a number of days from 0 to 365, not '" + o.value + "'");
        if (o.id == kDate) {
            const auto d = date_option(p, o);
            if (!d) return kUsage;
            today = *d;
        }
    }
    if (p.operands.empty()) return no_event_file(p);
    if (!output.empty() && !vdir_path.empty()) return usage_error(p.command, "-o and --vdir write one or the other");
    // Compares the files themselves, not the spelling of their paths, so a link to an input is
    // caught too. An output that does not exist yet matches nothing.
    for (const std::string& path : p.operands)
        if (!output.empty() && same_file(output, path))
            return usage_error(p.command, "-o " + output + " would write over the event data file it reads");

    const LibicalUse libical;
    CheckerDates checker_dates(today);
    VeventWriter writer(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone()), alarm);
    // One for the whole run, not one a file: a/x.dat and b/x.dat both count as "x.dat", and an
    // entry found in both gets count 0 and then 1, hence two UIDs.
    EntryUids uids;
    Output out;
    Vdir vdir;
    std::unique_ptr<Sink> sink;
    std::string why;
    if (!vdir_path.empty()) {
        if (!vdir.open(vdir_path)) return kProblems;
        sink = std::make_unique<VdirSink>(vdir);
    } else {
        if (!out.open(output, why)) {
            complain(output + ": " + why);
            return kProblems;
        }
        // The result can be ignored, as Output remembers a failed write and commit() reports it.
        out.write(calendar_begin(true));
        sink = std::make_unique<CalendarSink>(out);
    }

    Exporter exporter(checker_dates, writer, uids, *sink);
    bool every_file = true;
    for (const std::string& path : p.operands) {
        exporter.start_file(path);
        // The call stands before "&& every_file" so that it runs even after a file has failed; the
        // other way round, the remaining files would be skipped without a complaint.
        every_file = with_event_file(path, [&exporter](eventfile::ByteSource& source) {
                         // Only a wrong identifier refuses the file; any other stop counts as
                         // read.
                         return eventfile::walk_event_file(source, exporter).stop !=
                                eventfile::WalkStop::kWrongIdentifier;
                     }) && every_file;
        // A failed sink does not clear every_file; it is reported by the vdir's result or by
        // commit() below.
        if (exporter.failed()) break;
    }
    if (!vdir_path.empty()) {
        const bool complete = every_file && !exporter.failed();
        // finish() comes first in the condition, so it runs for an incomplete export too, and is
        // told that it is one.
        return vdir.finish(complete) && complete ? kOk : kProblems;
    }

    out.write(calendar_end());
    // Into a file only when every file was read: one that could not be
    // leaves the calendar as it was rather than without its entries.
    if (!output.empty() && !every_file) {
        // Returning without commit() means the new file never takes the output's name.
        complain("note: " + output + " was left as it was, as not every file could be read");
        return kProblems;
    }
    if (!out.commit(why)) {
        complain((output.empty() ? std::string("standard output") : output) + ": " + why);
        return kProblems;
    }
    // Reached with every_file false only for standard output, where events already written cannot
    // be taken back: the calendar is completed and the status tells of the unread file.
    return every_file ? kOk : kProblems;
}

}  // namespace vnt
