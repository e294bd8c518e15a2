#include "vnt/ical_import.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "eventfile/event_reader.h"
#include "eventfile/writer.h"
#include "vnt/text.h"

namespace vnt {
namespace {

using namespace std::chrono;

using eventfile::kEntriesPerBlock;

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// A VEVENT with what its times need: its calendar (for its VTIMEZONEs) and
// the zone that calendar names for UTC times (X-WR-TIMEZONE), if any.
struct Event {
    icalcomponent* c;
    icalcomponent* calendar;
    icaltimezone* calendar_zone;
};

struct Occurrence {
    icaltimetype start;
    const Event* from;  // the master or the override that gives its texts
    long long instant;  // for ordering: seconds, in UTC where the time has a zone
    Date day;           // the day it is dated on
};

icaltimezone* zone_named(const char* tzid, icalcomponent* calendar) {
    if (!tzid) return nullptr;
    if (calendar)
        if (icaltimezone* z = icalcomponent_get_timezone(calendar, tzid)) return z;
    if (icaltimezone* z = icaltimezone_get_builtin_timezone_from_tzid(tzid)) return z;
    return icaltimezone_get_builtin_timezone(tzid);
}

// The day a time names as written.
Date wall_day(icaltimetype t) {
    return Date{std::chrono::year(t.year), std::chrono::month(static_cast<unsigned>(t.month)),
                std::chrono::day(static_cast<unsigned>(t.day))};
}

// The time a property holds, its TZID resolved.
icaltimetype time_of(icalproperty* p, const Event& e) {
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
    if (!wall_day(t).ok()) return icaltime_null_time();
    if (!t.is_date && !t.zone) {
        if (icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
            t.zone = zone_named(icalparameter_get_tzid(tz), e.calendar);
    }
    return t;
}

icaltimetype property_time(const Event& e, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(e.c, kind);
    return p ? time_of(p, e) : icaltime_null_time();
}

// The day an occurrence is dated on: a time in its own zone as written, a
// UTC time on its UTC date unless the calendar names its zone.
Date dated(icaltimetype t, const Event& e) {
    if (!t.is_date && t.zone == icaltimezone_get_utc_timezone() && e.calendar_zone)
        t = icaltime_convert_to_zone(t, e.calendar_zone);
    return wall_day(t);
}

bool same_time(icaltimetype a, icaltimetype b) {
    if (a.is_date || b.is_date)
        return a.year == b.year && a.month == b.month && a.day == b.day;
    return icaltime_compare(a, b) == 0;
}

// The instant of a time, worked out once: time zone conversions are slow.
long long instant_of(icaltimetype t) {
    if (t.is_date || !t.zone) {
        t.zone = nullptr;
        return static_cast<long long>(icaltime_as_timet(t));
    }
    return static_cast<long long>(icaltime_as_timet_with_zone(t, t.zone));
}

Occurrence occurrence(icaltimetype t, const Event* e) { return {t, e, instant_of(t), dated(t, *e)}; }

bool before(const Occurrence& a, const Occurrence& b) { return a.instant < b.instant; }

std::string first_line(const char* text) {
    if (!text) return "";
    std::string_view s = text;
    s = s.substr(0, s.find_first_of("\r\n"));
    const std::size_t from = s.find_first_not_of(" \t");
    if (from == std::string_view::npos) return "";
    s = s.substr(from);
    return std::string(s.substr(0, s.find_last_not_of(" \t") + 1));
}

// A calendar text as the file can hold it: code page 437, made to fit its
// field by the writer's rules.
std::string file_text(eventfile::Field field, const std::string& text, ImportSummary& s) {
    bool cut = false;
    std::string out = eventfile::mended(field, utf8_to_cp437(text, Conversion::kLossy).text, &cut);
    if (cut) ++s.cut;
    return out;
}

struct Expansion {
    std::vector<Occurrence> occurrences;  // ascending, all of them up to the range's end
    bool reaches_past = false;            // the rule goes on past the range
    bool started = false;                 // the event has a start that names a day
};

class Importer {
public:
    Importer(const ImportOptions& o, ImportSummary& s) : o_(o), s_(s) {}

    void add(icalcomponent* c, icalcomponent* calendar, icaltimezone* calendar_zone) {
        events_.push_back({c, calendar, calendar_zone});
    }

    std::string run() {
        // Masters in file order; overrides by the UID of their master.
        std::vector<const Event*> masters;
        std::map<std::string, std::vector<const Event*>> overrides;
        std::map<std::string, const Event*> by_uid;
        for (const Event& e : events_) {
            const char* uid = icalcomponent_get_uid(e.c);
            if (icalcomponent_get_first_property(e.c, ICAL_RECURRENCEID_PROPERTY) && uid)
                overrides[uid].push_back(&e);
            else {
                masters.push_back(&e);
                if (uid) by_uid.emplace(uid, &e);
            }
        }
        // An override whose master is missing stands for itself.
        for (const auto& [uid, list] : overrides)
            if (!by_uid.count(uid))
                for (const Event* e : list) masters.push_back(e);
        std::sort(masters.begin(), masters.end());  // file order: events_ is in it

        std::string out = eventfile::identifier_line();
        for (const Event* m : masters) {
            ++s_.events;
            const char* uid = icalcomponent_get_uid(m->c);
            static const std::vector<const Event*> kNone;
            const auto found = uid && by_uid.count(uid) && by_uid[uid] == m ? overrides.find(uid)
                                                                           : overrides.end();
            write_event(*m, found == overrides.end() ? kNone : found->second, out);
        }
        return out + eventfile::end_line();
    }

private:
    Expansion expand(const Event& m) {
        Expansion x;
        const icaltimetype start = property_time(m, ICAL_DTSTART_PROPERTY);
        if (icaltime_is_null_time(start)) {  // no start, or none that names a day
            ++s_.unreadable;
            return x;
        }
        x.started = true;
        std::vector<icaltimetype> times{start};
        const Date past = add_days(o_.to, 2);
        for (icalproperty* p = icalcomponent_get_first_property(m.c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(m.c, ICAL_RRULE_PROPERTY)) {
            icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), start);
            if (!it) continue;
            for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
                 t = icalrecur_iterator_next(it)) {
                if (++steps_ > o_.max_steps) {
                    s_.stopped = true;
                    break;
                }
                if (wall_day(t) > past) {
                    x.reaches_past = true;
                    break;
                }
                if (near(t)) times.push_back(t);
            }
            icalrecur_iterator_free(it);
        }
        for (icalproperty* p = icalcomponent_get_first_property(m.c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(m.c, ICAL_RDATE_PROPERTY))
            times.push_back(time_of(p, m));
        std::vector<icaltimetype> excluded;
        for (icalproperty* p = icalcomponent_get_first_property(m.c, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(m.c, ICAL_EXDATE_PROPERTY))
            if (const icaltimetype t = time_of(p, m); !icaltime_is_null_time(t) && near(t)) excluded.push_back(t);
        for (const icaltimetype& t : times) {
            if (icaltime_is_null_time(t) || !near(t)) continue;
            if (std::any_of(excluded.begin(), excluded.end(),
                            [&](const icaltimetype& e) { return same_time(e, t); }))
                continue;
            x.occurrences.push_back(occurrence(t, &m));
        }
        std::stable_sort(x.occurrences.begin(), x.occurrences.end(), before);
        x.occurrences.erase(std::unique(x.occurrences.begin(), x.occurrences.end(),
                                        [](const Occurrence& a, const Occurrence& b) {
                                            return a.instant == b.instant;
                                        }),
                            x.occurrences.end());
        return x;
    }

    // Whether a time may be dated within the range: its own day, a day's
    // margin either side for a UTC time dated in the calendar's zone. Times
    // far from it are never converted between zones, which libical does
    // slowly (for a year 4000 it works through every year of the zone).
    bool near(icaltimetype t) const {
        const Date d = wall_day(t);
        return d >= add_days(o_.from, -2) && d <= add_days(o_.to, 2);
    }

    bool in_range(const Occurrence& c) const {
        return c.day >= o_.from && c.day <= o_.to;
    }

    static bool cancelled(const Event& e) { return icalcomponent_get_status(e.c) == ICAL_STATUS_CANCELLED; }

    // An event that comes every year on one date throughout the range: the
    // checker's year 0 says the same in one entry.
    bool yearly(const Event& m, const std::vector<const Event*>& overrides, const Expansion& x,
                const std::vector<Occurrence>& kept) const {
        if (icalcomponent_count_properties(m.c, ICAL_RRULE_PROPERTY) != 1 ||
            icalcomponent_count_properties(m.c, ICAL_RDATE_PROPERTY) != 0 || kept.empty())
            return false;
        const icalrecurrencetype r =
            icalproperty_get_rrule(icalcomponent_get_first_property(m.c, ICAL_RRULE_PROPERTY));
        const icaltimetype start = property_time(m, ICAL_DTSTART_PROPERTY);
        const auto only = [](const short* list, int value) {
            return list[0] == ICAL_RECURRENCE_ARRAY_MAX ||
                   (list[0] == value && list[1] == ICAL_RECURRENCE_ARRAY_MAX);
        };
        const auto none = [](const short* list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; };
        if (r.freq != ICAL_YEARLY_RECURRENCE || r.interval != 1 || !none(r.by_second) ||
            !none(r.by_minute) || !none(r.by_hour) || !none(r.by_day) || !none(r.by_year_day) ||
            !none(r.by_week_no) || !none(r.by_set_pos) || !only(r.by_month, start.month) ||
            !only(r.by_month_day, start.day))
            return false;
        const Date first = dated(start, m);
        if (first > o_.from || (first.month() == February && first.day() == day(29))) return false;
        const bool ends = !icaltime_is_null_time(r.until) || r.count > 0;
        if (ends && !x.reaches_past) return false;
        for (const Event* o : overrides) {
            const icaltimetype id = property_time(*o, ICAL_RECURRENCEID_PROPERTY);
            if (near(id) && dated(id, *o) >= o_.from && dated(id, *o) <= o_.to) return false;
        }
        // Exactly the dates of that day and month in the range, once each.
        std::size_t n = 0;
        for (Date d = first; d <= o_.to; d = Date{d.year() + years(1), d.month(), d.day()})
            if (d >= o_.from) {
                if (n >= kept.size() || kept[n].day != d) return false;
                ++n;
            }
        return n == kept.size();
    }

    void write_event(const Event& m, const std::vector<const Event*>& overrides, std::string& out) {
        Expansion x = expand(m);
        for (const Event* o : overrides) {
            const icaltimetype id = property_time(*o, ICAL_RECURRENCEID_PROPERTY);
            auto& list = x.occurrences;
            if (!icaltime_is_null_time(id) && near(id)) {  // else it replaces none in the range
                const long long at = instant_of(id);
                const Date day = dated(id, *o);
                auto hit = std::find_if(list.begin(), list.end(), [&](const Occurrence& c) {
                    return c.from == &m && c.instant == at;
                });
                if (hit == list.end())  // matched by its day, as readers do when the times differ
                    hit = std::find_if(list.begin(), list.end(),
                                       [&](const Occurrence& c) { return c.from == &m && c.day == day; });
                if (hit != list.end()) list.erase(hit);
            }
            const icaltimetype start = property_time(*o, ICAL_DTSTART_PROPERTY);
            if (!icaltime_is_null_time(start) && near(start)) list.push_back(occurrence(start, o));
        }
        std::stable_sort(x.occurrences.begin(), x.occurrences.end(), before);

        std::vector<Occurrence> kept;
        for (const Occurrence& c : x.occurrences) {
            if (!in_range(c)) continue;
            if (cancelled(*c.from)) {
                ++s_.cancelled;
                continue;
            }
            kept.push_back(c);
        }
        if (kept.empty()) {
            if (x.started && std::none_of(x.occurrences.begin(), x.occurrences.end(),
                                          [&](const Occurrence& c) { return in_range(c); }))
                ++s_.outside;
            return;
        }

        if (!cancelled(m) && yearly(m, overrides, x, kept)) {
            const Date d = kept.front().day;
            ++s_.yearly;
            ++s_.blocks;
            s_.occurrences += static_cast<long>(kept.size());
            eventfile::append_block(out, texts_of(m).first, texts_of(m).second,
                         static_cast<int>(static_cast<unsigned>(d.month())),
                         static_cast<int>(static_cast<unsigned>(d.day())), 0);
            return;
        }

        // Blocks of at most nine, each under one name.
        std::size_t i = 0;
        while (i < kept.size()) {
            const std::string name = texts_of(*kept[i].from).first;
            eventfile::append_line(out, name);
            ++s_.blocks;
            int n = 0;
            for (; i < kept.size() && n < kEntriesPerBlock && texts_of(*kept[i].from).first == name; ++i, ++n) {
                const Date d = kept[i].day;
                eventfile::append_entry(out, texts_of(*kept[i].from).second,
                             static_cast<int>(static_cast<unsigned>(d.month())),
                             static_cast<int>(static_cast<unsigned>(d.day())), static_cast<int>(d.year()));
                ++s_.occurrences;
            }
            if (n < kEntriesPerBlock) eventfile::append_block_end(out);
        }
    }

    // The name and note an event gives, as the file holds them; made once.
    const std::pair<std::string, std::string>& texts_of(const Event& e) {
        auto it = texts_.find(&e);
        if (it != texts_.end()) return it->second;
        const char* summary = icalcomponent_get_summary(e.c);
        std::string note = first_line(icalcomponent_get_description(e.c));
        if (note.empty()) note = first_line(icalcomponent_get_location(e.c));
        std::string name = summary && *summary ? summary : "(no title)";
        auto texts = std::make_pair(file_text(eventfile::Field::kName, name, s_), file_text(eventfile::Field::kNote, note, s_));
        return texts_.emplace(&e, std::move(texts)).first->second;
    }

    const ImportOptions& o_;
    ImportSummary& s_;
    std::vector<Event> events_;
    std::map<const Event*, std::pair<std::string, std::string>> texts_;
    long steps_ = 0;
};

// A calendar's events, its to-dos and journal entries counted.
void gather(icalcomponent* calendar, Importer& imp, ImportSummary& s) {
    icaltimezone* zone = nullptr;
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY))
        if (const char* n = icalproperty_get_x_name(p); n && std::string_view(n) == "X-WR-TIMEZONE")
            zone = zone_named(icalproperty_get_x(p), nullptr);
    for (icalcomponent* k = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        switch (icalcomponent_isa(k)) {
        case ICAL_VEVENT_COMPONENT: imp.add(k, calendar, zone); break;
        case ICAL_VTODO_COMPONENT: ++s.todos; break;
        case ICAL_VJOURNAL_COMPONENT: ++s.journals; break;
        default: break;
        }
    }
}

// The lines libical could not read; an empty value (as in "LOCATION:") is
// no loss.
long count_errors(icalcomponent* c) {
    long n = 0;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
        if (const char* text = icalproperty_get_xlicerror(p);
            !text || std::string_view(text).substr(0, 12) != "No value for")
            ++n;
    for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        n += count_errors(k);
    return n;
}

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool import_calendar(const std::string& ics, const ImportOptions& options, std::string& out,
                     ImportSummary& summary, std::string& why) {
    const std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(ics.c_str()));
    if (!root) {
        why = "not an iCalendar file";
        return false;
    }
    // One calendar, or several under a root of libical's own.
    Importer imp(options, summary);
    icalcomponent* top = root.get();
    std::size_t calendars = 0;
    if (icalcomponent_isa(top) == ICAL_VCALENDAR_COMPONENT) {
        gather(top, imp, summary);
        ++calendars;
    } else if (icalcomponent_isa(top) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* k = icalcomponent_get_first_component(top, ICAL_VCALENDAR_COMPONENT); k;
             k = icalcomponent_get_next_component(top, ICAL_VCALENDAR_COMPONENT), ++calendars)
            gather(k, imp, summary);
    }
    if (calendars == 0) {
        why = "not an iCalendar file (no VCALENDAR in it)";
        return false;
    }
    summary.unreadable = count_errors(root.get());
    out = imp.run();
    return true;
}

std::string summary_text(const ImportSummary& s, const ImportOptions& o) {
    std::string text = plural(s.events, "event", "events") + " read, " +
                       plural(s.occurrences, "occurrence", "occurrences") + " written in " +
                       plural(s.blocks, "block", "blocks");
    if (s.yearly > 0) text += " (" + plural(s.yearly, "event", "events") + " as every year)";
    std::vector<std::string> left;
    if (s.cancelled) left.push_back(std::to_string(s.cancelled) + " cancelled");
    if (s.outside)
        left.push_back(plural(s.outside, "event", "events") + " outside " + iso_text(o.from) +
                       " to " + iso_text(o.to));
    if (s.todos) left.push_back(plural(s.todos, "to-do", "to-dos"));
    if (s.journals) left.push_back(plural(s.journals, "journal entry", "journal entries"));
    if (s.unreadable) left.push_back(plural(s.unreadable, "unreadable line", "unreadable lines"));
    if (!left.empty()) {
        text += "; left out:";
        for (std::size_t i = 0; i < left.size(); ++i) text += (i ? ", " : " ") + left[i];
    }
    if (s.cut) text += "; " + plural(s.cut, "text", "texts") + " cut to fit";
    if (s.stopped) text += "; recurrences cut after " + std::to_string(o.max_steps) + " steps";
    return text;
}

}  // namespace vnt
