#include "vnt/zone_bounds.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "vnt/ical_times.h"

namespace vnt {
namespace {

using namespace std::chrono;

// The dates a rule gives from `start` up to the end of `last_year`, counted
// up to one past the bound.
long steps_to(const icalrecurrencetype& rule, icaltimetype start, int last_year) {
    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
    if (!it) return 0;
    long n = 0;
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && t.year <= last_year;
         t = icalrecur_iterator_next(it))
        if (++n > kZoneRuleSteps) break;
    icalrecur_iterator_free(it);
    return n;
}

bool several(const short* list) {
    return list[0] != ICAL_RECURRENCE_ARRAY_MAX && list[1] != ICAL_RECURRENCE_ARRAY_MAX;
}

// More often than once a day: by its frequency, or by several hours,
// minutes or seconds a day.
bool sub_daily(const icalrecurrencetype& r) {
    return r.freq == ICAL_SECONDLY_RECURRENCE || r.freq == ICAL_MINUTELY_RECURRENCE ||
           r.freq == ICAL_HOURLY_RECURRENCE || several(r.by_hour) || several(r.by_minute) ||
           several(r.by_second);
}

// `start` moved on by whole periods of the rule (so that every later date of
// the rule stays) to the last one that is not after 1 January of `year`.
icaltimetype moved_to(const icalrecurrencetype& r, icaltimetype start, int to_year) {
    const long interval = std::max<long>(r.interval, 1);
    const year_month_day from = wall_day(start);
    const year_month_day target{year(to_year) / January / 1};
    icaltimetype t = start;
    if (r.freq == ICAL_YEARLY_RECURRENCE || r.freq == ICAL_MONTHLY_RECURRENCE) {
        const long per = r.freq == ICAL_YEARLY_RECURRENCE ? 12 * interval : interval;
        const long months = (to_year - start.year) * 12L + (1 - start.month);
        for (long k = months / per; k > 0; --k) {  // back a period where the day is missing
            const long m = (start.month - 1) + k * per;
            t.year = start.year + static_cast<int>(m / 12);
            t.month = static_cast<int>(m % 12) + 1;
            if (wall_day(t).ok()) return t;
        }
        return start;
    }
    const long per = (r.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1) * interval;
    const long days = (sys_days(target) - sys_days(from)).count();
    return on_day(t, year_month_day{sys_days(from) + std::chrono::days(days / per * per)});
}

std::string lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void bound_part(icalcomponent* part, const std::string& zone, int first_year, int last_year,
                std::vector<std::string>& warnings) {
    icalproperty* start_property = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
    std::vector<icalproperty*> rules;
    for (icalproperty* p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY))
        rules.push_back(p);
    const char* kind = icalcomponent_kind_to_string(icalcomponent_isa(part));  // null for an X- part
    const std::string what = "time zone \"" + zone + "\": its " + (kind ? kind : "own") + " rule ";
    for (icalproperty* p : rules) {
        const icalrecurrencetype r = icalproperty_get_rrule(p);
        const auto drop = [&](const std::string& why) {
            icalcomponent_remove_property(part, p);
            icalproperty_free(p);
            warnings.push_back(what + why + ", and is left out");
        };
        if (sub_daily(r)) {
            drop("repeats more often than daily");
            continue;
        }
        if (!start_property) continue;  // libical takes no rule without a start
        const icaltimetype start = icalproperty_get_dtstart(start_property);
        if (icaltime_is_null_time(start) || !wall_day(start).ok() ||
            steps_to(r, start, last_year) <= kZoneRuleSteps)
            continue;
        if (r.count > 0) {
            drop("gives more than " + std::to_string(kZoneRuleSteps) + " dates");
            continue;
        }
        int to_year = first_year - 1;
        if (!icaltime_is_null_time(r.until)) to_year = std::min(to_year, r.until.year - 1);
        const icaltimetype moved = moved_to(r, start, to_year);
        if (moved.year <= start.year || steps_to(r, moved, last_year) > kZoneRuleSteps) {
            drop("gives more than " + std::to_string(kZoneRuleSteps) + " dates");
            continue;
        }
        icalproperty_set_dtstart(start_property, moved);
        char years[96];
        std::snprintf(years, sizeof years, "starts in %04d and repeats %s; it is taken from %04d on", start.year,
                      lower(icalrecur_freq_to_string(r.freq)).c_str(), moved.year);
        warnings.push_back(what + years);
    }
}

}  // namespace

void bound_zones(icalcomponent* calendar, int first_year, int last_year, std::vector<std::string>& warnings) {
    // libical's own expansion reaches a few years past the later of the
    // year asked for and this year: so does the count.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    const int end = std::max(last_year, tm.tm_year + 1900) + 10;
    for (icalcomponent* z = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); z;
         z = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        const char* tzid = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY)
                               ? icalproperty_get_tzid(icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY))
                               : nullptr;
        const std::string zone = tzid ? tzid : "";
        for (icalcomponent* part = icalcomponent_get_first_component(z, ICAL_ANY_COMPONENT); part;
             part = icalcomponent_get_next_component(z, ICAL_ANY_COMPONENT))
            bound_part(part, zone, first_year, end, warnings);
    }
}

}  // namespace vnt
