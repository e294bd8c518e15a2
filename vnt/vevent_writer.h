// The VEVENT of an exported entry as iCalendar text: an all-day event on the
// entry's first date, repeated by the rule that gives the checker's dates,
// its name the summary and its note the description.
#pragma once

#include <libical/ical.h>

#include <string>

#include "vnt/checker_dates.h"

namespace vnt {

// The text of a calendar around its events; `method` for a file that is
// published whole (a vdir's items, as CalDAV's, carry none).
std::string calendar_begin(bool method);
std::string calendar_end();

// Written from one component whose values change from entry to entry: far
// fewer allocations than a component of its own for each.
class VeventWriter {
public:
    // `alarm_days` < 0: no alarm.
    VeventWriter(icaltimetype stamp, long alarm_days);
    ~VeventWriter();
    VeventWriter(const VeventWriter&) = delete;
    VeventWriter& operator=(const VeventWriter&) = delete;

    // Appends the VEVENT of an entry (name and note in code page 437).
    void append(const std::string& name, const std::string& note, const EntryDates& dates,
                const std::string& uid, std::string& out);

private:
    void drop(icalproperty*& p);

    icalcomponent* ev_;
    icalproperty *uid_, *start_, *end_, *summary_;
    icalproperty* note_ = nullptr;
    icalproperty* alarm_text_ = nullptr;
    icalproperty* rule_ = nullptr;
};

// `text` without its DTSTAMP line: what tells two exports of an entry apart.
std::string without_stamp(const std::string& text);

}  // namespace vnt
