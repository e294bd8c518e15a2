// A calendar's events as an event data file: every VEVENT occurrence that
// starts within a range of days, from libical's parsing and recurrence
// expansion (RRULE, RDATE, EXDATE, RECURRENCE-ID overrides).
#pragma once

#include <cstddef>
#include <string>

#include "vnt/dates.h"

namespace vnt {

struct ImportOptions {
    Date from, to;  // both days included
    // The most recurrence steps taken over the whole calendar: a rule of
    // every second, say, is cut there rather than run for minutes and fill
    // the memory.
    long max_steps = 2000000;
};

struct ImportSummary {
    long events = 0, occurrences = 0, blocks = 0, yearly = 0;
    long todos = 0, journals = 0, cancelled = 0, outside = 0, cut = 0, unreadable = 0;
    bool stopped = false;  // max_steps was reached
};

// The event data file (CR LF, identifier line first, "**END**" last) for
// the calendar text `ics`; false with the reason when it holds no calendar.
bool import_calendar(const std::string& ics, const ImportOptions& options, std::string& out,
                     ImportSummary& summary, std::string& why);

// The one line that says what was read, written and left out.
std::string summary_text(const ImportSummary& s, const ImportOptions& options);

}  // namespace vnt
