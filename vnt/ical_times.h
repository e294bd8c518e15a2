// The times of a calendar's events as import takes them: each property's
// time with its zone resolved (the calendar's VTIMEZONE, else a zone that
// libical knows by name; an unknown name is warned of once and its times
// taken as written), its instant, and the day it is dated on.
#pragma once

#include <libical/ical.h>

#include <set>
#include <string>
#include <vector>

#include "vnt/dates.h"
#include "vnt/ical_import.h"

namespace vnt {

// The day a time names as written.
Date wall_day(const icaltimetype& t);

// `t` moved to the day `d`, its time of day and zone as they were.
icaltimetype on_day(icaltimetype t, Date d);

// The instant of a time, in seconds: in UTC where it has a zone, as if in
// UTC for a date or a floating time.
long long instant_of(icaltimetype t);

class EventTimes {
public:
    EventTimes(ImportOptions::Dating dating, std::vector<std::string>& warnings)
        : dating_(dating), warnings_(warnings) {}

    // The zone named `tzid` for a time of `calendar`, or null after a
    // warning (from `source`) when there is none of that name.
    icaltimezone* zone(const char* tzid, icalcomponent* calendar, const std::string& source,
                       const char* what = "TZID");

    // The time a property holds, its TZID resolved; a null time when it
    // names no real day.
    icaltimetype time_of(icalproperty* p, icalcomponent* calendar, const std::string& source);

    // The day an occurrence that starts at `t` is dated on: a date or a
    // floating time as written; a time with a zone in the viewer's zone, or
    // (dating by the event) in its own zone, a UTC time in the calendar's
    // zone when it names one (`calendar_zone`).
    Date dated(const icaltimetype& t, long long instant, icaltimezone* calendar_zone) const;

private:
    ImportOptions::Dating dating_;
    std::vector<std::string>& warnings_;
    std::set<std::string> unknown_;  // zone names warned of
};

}  // namespace vnt
