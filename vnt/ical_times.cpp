/*
 * Reads times from libical properties and gives them an instant and a calendar day. time_of
 * settles a property's zone through zone; dated takes a time with its instant and picks the day to
 * show. A time left without a zone is floating and keeps its day as written.
 */
#include "vnt/ical_times.h"

#include <ctime>

namespace vnt {

using namespace std::chrono;

// Nothing is checked here: 30 February gives a Date whose ok() is false, which time_of tests for.
Date wall_day(const icaltimetype& t) {
    return Date{year(t.year), month(static_cast<unsigned>(t.month)), day(static_cast<unsigned>(t.day))};
}

icaltimetype on_day(icaltimetype t, Date d) {
    t.year = static_cast<int>(d.year());
    t.month = static_cast<int>(static_cast<unsigned>(d.month()));
    t.day = static_cast<int>(static_cast<unsigned>(d.day()));
    return t;
}

// Dates and floating times count as if in UTC, whatever the process's zone: the date 1970-01-02
// gives 86400.
long long instant_of(icaltimetype t) {
    if (t.is_date || !t.zone) {
        t.zone = nullptr;
        return static_cast<long long>(icaltime_as_timet(t));
    }
    return static_cast<long long>(icaltime_as_timet_with_zone(t, t.zone));
}

// The calendar's own VTIMEZONE wins over a built-in zone of the same name. An unknown name is
// warned of once, even if another source uses it again.
icaltimezone* EventTimes::zone(const char* tzid, icalcomponent* calendar, const std::string& source,
                               const char* what) {
    if (!tzid) return nullptr;
    if (calendar)
        if (icaltimezone* z = icalcomponent_get_timezone(calendar, tzid)) return z;
    if (icaltimezone* z = icaltimezone_get_builtin_timezone_from_tzid(tzid)) return z;
    if (icaltimezone* z = icaltimezone_get_builtin_timezone(tzid)) return z;
    if (unknown_.insert(tzid).second)
        warnings_.push_back(source + ": unknown time zone \"" + tzid + "\" (" + what +
                            (std::string(what) == "TZID" ? ", with no VTIMEZONE of that name): its times are taken as written"
                                                         : "): ignored"));
    return nullptr;
}

icaltimetype EventTimes::time_of(icalproperty* p, icalcomponent* calendar, const std::string& source) {
    icaltimetype t = icaltime_null_time();
    switch (icalproperty_isa(p)) {
    case ICAL_DTSTART_PROPERTY: t = icalproperty_get_dtstart(p); break;
    case ICAL_EXDATE_PROPERTY: t = icalproperty_get_exdate(p); break;
    case ICAL_RECURRENCEID_PROPERTY: t = icalproperty_get_recurrenceid(p); break;
    case ICAL_RDATE_PROPERTY: {
        const icaldatetimeperiodtype dp = icalproperty_get_rdate(p);
        t = icaltime_is_null_time(dp.time) ? dp.period.start : dp.time;
        break;
    }
    default: break;
    }
    // libical takes a day 0 or a 30 February as written: a time that names
    // no real day is no time.
    if (icaltime_is_null_time(t) || !wall_day(t).ok()) return icaltime_null_time();
    // A time in UTC already has its zone; TZID is looked up only for a time without one.
    if (!t.is_date && !t.zone)
        if (icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
            t.zone = zone(icalparameter_get_tzid(tz), calendar, source);
    return t;
}

// `instant` must be that of `t`: the viewer's day comes from it alone, so 23:30 UTC on 1 May is 2
// May for a viewer two hours ahead.
Date EventTimes::dated(const icaltimetype& t, long long instant, icaltimezone* calendar_zone) const {
    if (t.is_date || !t.zone) return wall_day(t);
    if (dating_ == ImportOptions::Dating::kViewer) {
        const std::time_t when = static_cast<std::time_t>(instant);
        std::tm tm{};
        if (::localtime_r(&when, &tm)) return Date{year(tm.tm_year + 1900), month(static_cast<unsigned>(tm.tm_mon + 1)),
                                                  day(static_cast<unsigned>(tm.tm_mday))};
        return wall_day(t);
    }
    if (t.zone == icaltimezone_get_utc_timezone() && calendar_zone)
        return wall_day(icaltime_convert_to_zone(t, calendar_zone));
    return wall_day(t);
}

}  // namespace vnt
