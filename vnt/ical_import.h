// A calendar's events as an event data file: every VEVENT occurrence that
// starts within a range of days, from libical's parsing and recurrence
// expansion (RRULE, RDATE, EXDATE, RECURRENCE-ID overrides, RANGE=
// THISANDFUTURE), dated as a calendar program shows it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "vnt/dates.h"
#include "vnt/ical_parse.h"

namespace vnt {

struct ImportOptions {
    Date from, to;  // both days included
    // The zone an occurrence that starts at a time is dated in: the
    // viewer's (the process's local zone: TZ, else the system's), as
    // calendar programs show it; or its own (a time in UTC in the zone that
    // the calendar names, if any).
    enum class Dating { kViewer, kEvent } dating = Dating::kViewer;
    // The most recurrence steps taken over the whole calendar: a rule of
    // every second, say, is cut there rather than run for minutes and fill
    // the memory.
    long max_steps = 2000000;
};

struct ImportSummary {
    long events = 0, occurrences = 0, blocks = 0, yearly = 0;
    long todos = 0, journals = 0, cancelled = 0, outside = 0, cut = 0;
    long unreadable = 0;  // lines libical could not read
    long no_start = 0;    // events without a start that names a day
    bool stopped = false;  // max_steps was reached
    // What the reader should know: unknown time zones, zone rules bounded;
    // each once.
    std::vector<std::string> warnings;
    // Each event left out, with why (for --verbose).
    std::vector<std::string> left_out;
};

// The events of the calendars given to add(), as one event data file.
class CalendarImport {
public:
    CalendarImport(const ImportOptions& options, ImportSummary& summary);
    ~CalendarImport();
    CalendarImport(const CalendarImport&) = delete;
    CalendarImport& operator=(const CalendarImport&) = delete;

    // Takes the calendars parsed from `source` (its name for messages);
    // their time zones are bounded here, before any time is converted.
    void add(std::vector<Component> calendars, const std::string& source);

    // The event data file (CR LF, identifier line first, "**END**" last).
    std::string run();

private:
    class Importer;
    std::unique_ptr<Importer> importer_;
};

// The event data file for the calendar text `ics`; false with the reason
// when it holds no calendar.
bool import_calendar(const std::string& ics, const ImportOptions& options, std::string& out,
                     ImportSummary& summary, std::string& why);

// The one line that says what was read, written and left out.
std::string summary_text(const ImportSummary& s, const ImportOptions& options);

}  // namespace vnt
