#include "vnt/ical_import.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "eventfile/event_reader.h"
#include "eventfile/writer.h"
#include "vnt/ical_texts.h"
#include "vnt/ical_times.h"
#include "vnt/zone_bounds.h"

namespace vnt {
namespace {

using namespace std::chrono;

using eventfile::kEntriesPerBlock;

// A VEVENT with what its times need: its calendar (for its VTIMEZONEs) and
// the zone that calendar names for UTC times (X-WR-TIMEZONE), if any.
struct Event {
    icalcomponent* c;
    icalcomponent* calendar;
    icaltimezone* calendar_zone;
    std::size_t source;  // the input it came from
    // STATUS:CANCELLED, looked up once: libical finds a property by walking
    // all of the component's, and an event may have tens of thousands.
    bool cancelled;
};

// One occurrence of an event: its start, the component that gives its
// texts (the master or an override), its instant and the day it is dated on.
struct Instance {
    icaltimetype start;
    const Event* from;
    long long instant;  // for ordering and matching: seconds, in UTC where the time has a zone
    Date day;
};

struct Expansion {
    std::vector<Instance> instances;  // ascending, all of them near the range
    bool started = false;             // the event has a start that names a day
};

long day_count(Date d) { return sys_days(d).time_since_epoch().count(); }

// A shift in seconds as libical's duration, in days and seconds so that a
// shift of centuries fits.
icaldurationtype duration_of(long long seconds) {
    icaldurationtype d = icaldurationtype_null_duration();
    const unsigned long long n = static_cast<unsigned long long>(seconds < 0 ? -seconds : seconds);
    d.is_neg = seconds < 0 ? 1 : 0;
    d.days = static_cast<unsigned int>(n / 86400);
    d.seconds = static_cast<unsigned int>(n % 86400);
    return d;
}

bool is_range_override(icalproperty* recurrence_id) {
    icalparameter* range = icalproperty_get_first_parameter(recurrence_id, ICAL_RANGE_PARAMETER);
    return range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
}

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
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

}  // namespace

class CalendarImport::Importer {
public:
    Importer(const ImportOptions& o, ImportSummary& s) : o_(o), s_(s), times_(o.dating, s.warnings) {}

    void add(std::vector<Component> calendars, const std::string& source) {
        sources_.push_back(source);
        for (Component& calendar : calendars) {
            std::vector<std::string> zone_warnings;
            bound_zones(calendar.get(), static_cast<int>(o_.from.year()), static_cast<int>(o_.to.year()),
                        zone_warnings);
            for (const std::string& w : zone_warnings) s_.warnings.push_back(source + ": " + w);
            s_.unreadable += count_errors(calendar.get());
            gather(calendar.get(), sources_.size() - 1);
            calendars_.push_back(std::move(calendar));
        }
    }

    std::string run() {
        // Masters in input order; overrides by the UID of their master.
        std::vector<const Event*> masters;
        std::unordered_map<std::string, std::vector<const Event*>> overrides;
        std::unordered_map<std::string, const Event*> by_uid;
        for (const Event& e : events_) {
            const char* uid = icalcomponent_get_uid(e.c);
            if (icalcomponent_get_first_property(e.c, ICAL_RECURRENCEID_PROPERTY) && uid) {
                overrides[uid].push_back(&e);
            } else {
                masters.push_back(&e);
                if (uid) by_uid.emplace(uid, &e);
            }
        }
        // An override whose master is missing stands for itself.
        for (const auto& [uid, list] : overrides)
            if (!by_uid.count(uid))
                for (const Event* e : list) masters.push_back(e);
        std::sort(masters.begin(), masters.end());  // input order: events_ is in it

        static const std::vector<const Event*> kNone;
        std::string out = eventfile::identifier_line();
        for (const Event* m : masters) {
            ++s_.events;
            const char* uid = icalcomponent_get_uid(m->c);
            const auto own = uid ? by_uid.find(uid) : by_uid.end();
            const auto found = own != by_uid.end() && own->second == m ? overrides.find(uid) : overrides.end();
            write_event(*m, found == overrides.end() ? kNone : found->second, out);
        }
        return out + eventfile::end_line();
    }

private:
    // A calendar's events, its to-dos and journal entries counted.
    void gather(icalcomponent* calendar, std::size_t source) {
        icaltimezone* zone = nullptr;
        for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY))
            if (const char* n = icalproperty_get_x_name(p); n && std::string_view(n) == "X-WR-TIMEZONE")
                zone = times_.zone(icalproperty_get_x(p), nullptr, sources_[source], "X-WR-TIMEZONE");
        for (icalcomponent* k = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); k;
             k = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            switch (icalcomponent_isa(k)) {
            case ICAL_VEVENT_COMPONENT:
                events_.push_back({k, calendar, zone, source, icalcomponent_get_status(k) == ICAL_STATUS_CANCELLED});
                break;
            case ICAL_VTODO_COMPONENT: ++s_.todos; break;
            case ICAL_VJOURNAL_COMPONENT: ++s_.journals; break;
            default: break;
            }
        }
    }

    icaltimetype time_of(icalproperty* p, const Event& e) { return times_.time_of(p, e.calendar, sources_[e.source]); }

    icaltimetype property_time(const Event& e, icalproperty_kind kind) {
        icalproperty* p = icalcomponent_get_first_property(e.c, kind);
        return p ? time_of(p, e) : icaltime_null_time();
    }

    Instance instance(icaltimetype t, const Event* e) const {
        const long long at = instant_of(t);
        return {t, e, at, times_.dated(t, at, e->calendar_zone)};
    }

    // Whether a time may be dated within the range: its own day, two days'
    // margin either side for a time dated in another zone, more for an event
    // whose changes move its occurrences (margin_). Times far from it are
    // never converted between zones, which libical does slowly (for a year
    // 4000 it works through every year of the zone).
    bool near(const icaltimetype& t) const {
        const Date d = wall_day(t);
        return d >= add_days(o_.from, -margin_) && d <= add_days(o_.to, margin_);
    }

    // The margin for an event whose RANGE=THISANDFUTURE changes move its
    // later occurrences: as far as the largest move, up to a year.
    long margin_for(const std::vector<const Event*>& overrides) {
        constexpr long kDay = 86400, kMost = 366;
        long days = kMargin;
        for (const Event* o : overrides) {
            icalproperty* rid = icalcomponent_get_first_property(o->c, ICAL_RECURRENCEID_PROPERTY);
            const icaltimetype id = time_of(rid, *o), start = property_time(*o, ICAL_DTSTART_PROPERTY);
            if (!is_range_override(rid) || icaltime_is_null_time(id) || icaltime_is_null_time(start)) continue;
            const long long shift = instant_of(start) - instant_of(id);
            days = std::max(days, std::min(kMost, static_cast<long>((shift < 0 ? -shift : shift) / kDay) + kMargin));
        }
        return days;
    }

    bool in_range(const Instance& c) const { return c.day >= o_.from && c.day <= o_.to; }

    // The dates of one rule near the range, into `times`.
    void expand_rule(const icalrecurrencetype& rule, icaltimetype start, std::vector<icaltimetype>& times) {
        icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
        if (!it) return;
        // A rule of days or less that starts long before the range and has no
        // count of dates: its steps before the range are skipped, not taken.
        const Date first = add_days(o_.from, -margin_);
        if (rule.count == 0 && rule.freq <= ICAL_WEEKLY_RECURRENCE && wall_day(start) < add_days(first, -7)) {
            icaltimetype skip = on_day(start, first);
            skip.hour = skip.minute = skip.second = 0;
            icalrecur_iterator_set_start(it, skip);
        }
        const Date past = add_days(o_.to, margin_);
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            if (++steps_ > o_.max_steps) {
                s_.stopped = true;
                break;
            }
            if (wall_day(t) > past) break;
            if (near(t)) times.push_back(t);
        }
        icalrecur_iterator_free(it);
    }

    // The master's own occurrences near the range: DTSTART, RRULE, RDATE,
    // less EXDATE. The exclusions are looked up, not searched: tens of
    // thousands of them take no longer than their reading.
    Expansion expand(const Event& m) {
        Expansion x;
        const icaltimetype start = property_time(m, ICAL_DTSTART_PROPERTY);
        if (icaltime_is_null_time(start)) return x;  // no start, or none that names a day
        x.started = true;
        std::vector<icaltimetype> times{start};
        for (icalproperty* p = icalcomponent_get_first_property(m.c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(m.c, ICAL_RRULE_PROPERTY))
            expand_rule(icalproperty_get_rrule(p), start, times);
        for (icalproperty* p = icalcomponent_get_first_property(m.c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(m.c, ICAL_RDATE_PROPERTY))
            times.push_back(time_of(p, m));
        // A date excludes every occurrence on its day; a time, the one at its
        // instant (and, for an occurrence on a date, its day).
        std::unordered_set<long long> instants;
        std::unordered_set<long> days, timed_days;
        for (icalproperty* p = icalcomponent_get_first_property(m.c, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(m.c, ICAL_EXDATE_PROPERTY)) {
            const icaltimetype t = time_of(p, m);
            if (icaltime_is_null_time(t) || !near(t)) continue;
            if (t.is_date) {
                days.insert(day_count(wall_day(t)));
            } else {
                instants.insert(instant_of(t));
                timed_days.insert(day_count(wall_day(t)));
            }
        }
        for (const icaltimetype& t : times) {
            if (icaltime_is_null_time(t) || !near(t)) continue;
            const long wall = day_count(wall_day(t));
            if (days.count(wall) || (t.is_date ? timed_days.count(wall) != 0 : instants.count(instant_of(t)) != 0))
                continue;
            x.instances.push_back(instance(t, &m));
        }
        std::stable_sort(x.instances.begin(), x.instances.end(),
                         [](const Instance& a, const Instance& b) { return a.instant < b.instant; });
        x.instances.erase(std::unique(x.instances.begin(), x.instances.end(),
                                      [](const Instance& a, const Instance& b) { return a.instant == b.instant; }),
                          x.instances.end());
        return x;
    }

    // The overrides put in: one of RANGE=THISANDFUTURE moves its occurrence
    // and every later one by the difference between its start and its
    // RECURRENCE-ID and gives them its texts (the latest such override before
    // an occurrence holds for it); any other replaces the occurrence that its
    // RECURRENCE-ID names (by the instant, else by the day), which stays its
    // own when none does. Occurrences are matched by their times as the
    // master's rules give them.
    void apply_overrides(const std::vector<const Event*>& overrides, std::vector<Instance>& list) {
        struct Range {
            long long at, shift;
            const Event* by;
        };
        std::vector<Range> ranges;
        std::vector<const Event*> singles;
        for (const Event* o : overrides) {
            icalproperty* rid = icalcomponent_get_first_property(o->c, ICAL_RECURRENCEID_PROPERTY);
            const icaltimetype id = time_of(rid, *o);
            if (icaltime_is_null_time(id) || !is_range_override(rid)) {
                singles.push_back(o);
                continue;
            }
            const icaltimetype start = property_time(*o, ICAL_DTSTART_PROPERTY);
            const long long at = instant_of(id);
            ranges.push_back({at, icaltime_is_null_time(start) ? 0 : instant_of(start) - at, o});
        }
        std::stable_sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.at < b.at; });

        std::unordered_map<long long, std::size_t> by_instant;
        std::unordered_map<long, std::size_t> by_day;
        for (std::size_t i = 0; i < list.size(); ++i) {
            by_instant.emplace(list[i].instant, i);
            by_day.emplace(day_count(list[i].day), i);
        }
        std::vector<bool> removed(list.size(), false);
        std::vector<Instance> added;
        if (!ranges.empty()) {
            for (Instance& c : list) {
                const auto after = std::upper_bound(ranges.begin(), ranges.end(), c.instant,
                                                    [](long long at, const Range& r) { return at < r.at; });
                if (after == ranges.begin()) continue;
                const Range& r = *(after - 1);
                icaltimetype moved = c.start;
                if (r.shift != 0) moved = icaltime_add(moved, duration_of(r.shift));
                c = instance(moved, r.by);
            }
            for (const Range& r : ranges) {
                if (by_instant.count(r.at)) continue;  // its own occurrence moved with the rest
                const icaltimetype start = property_time(*r.by, ICAL_DTSTART_PROPERTY);
                if (!icaltime_is_null_time(start) && near(start)) added.push_back(instance(start, r.by));
            }
        }
        for (const Event* o : singles) {
            const icaltimetype id = property_time(*o, ICAL_RECURRENCEID_PROPERTY);
            if (!icaltime_is_null_time(id) && near(id)) {  // else it replaces none in the range
                auto hit = by_instant.find(instant_of(id));
                std::size_t i = hit != by_instant.end() ? hit->second : list.size();
                if (i == list.size()) {  // matched by its day, as readers do when the times differ
                    const auto by = by_day.find(day_count(instance(id, o).day));
                    if (by != by_day.end()) i = by->second;
                }
                if (i < list.size()) removed[i] = true;
            }
            const icaltimetype start = property_time(*o, ICAL_DTSTART_PROPERTY);
            if (!icaltime_is_null_time(start) && near(start)) added.push_back(instance(start, o));
        }
        std::vector<Instance> kept;
        kept.reserve(list.size() + added.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!removed[i]) kept.push_back(list[i]);
        kept.insert(kept.end(), added.begin(), added.end());
        std::stable_sort(kept.begin(), kept.end(), [](const Instance& a, const Instance& b) { return a.instant < b.instant; });
        list = std::move(kept);
    }

    // An event that comes every year on one date, for ever and without any
    // exception: the checker's year 0 says the same in one entry. One whose
    // rule ends, or that has an excluded, added or changed date anywhere, is
    // written with its dates, so that the checker stops where it stops.
    bool yearly(const Event& m, const std::vector<const Event*>& overrides, const std::vector<Instance>& kept) {
        if (icalcomponent_count_properties(m.c, ICAL_RRULE_PROPERTY) != 1 ||
            icalcomponent_count_properties(m.c, ICAL_RDATE_PROPERTY) != 0 ||
            icalcomponent_count_properties(m.c, ICAL_EXDATE_PROPERTY) != 0 || !overrides.empty() || kept.empty())
            return false;
        const icalrecurrencetype r =
            icalproperty_get_rrule(icalcomponent_get_first_property(m.c, ICAL_RRULE_PROPERTY));
        const icaltimetype start = property_time(m, ICAL_DTSTART_PROPERTY);
        const auto only = [](const short* list, int value) {
            return list[0] == ICAL_RECURRENCE_ARRAY_MAX || (list[0] == value && list[1] == ICAL_RECURRENCE_ARRAY_MAX);
        };
        const auto none = [](const short* list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; };
        if (r.freq != ICAL_YEARLY_RECURRENCE || r.interval != 1 || r.count != 0 || !icaltime_is_null_time(r.until) ||
            !none(r.by_second) || !none(r.by_minute) || !none(r.by_hour) || !none(r.by_day) ||
            !none(r.by_year_day) || !none(r.by_week_no) || !none(r.by_set_pos) || !only(r.by_month, start.month) ||
            !only(r.by_month_day, start.day))
            return false;
        // It began before the range; 29 February of every year is day 60 to
        // the checker, which is 1 March in common years.
        if (wall_day(start) > add_days(o_.from, -2)) return false;
        const Date first = kept.front().day;
        if (first.month() == February && first.day() == day(29)) return false;
        // Exactly the dates of that day and month in the range, once each.
        std::size_t n = 0;
        for (Date d{o_.from.year(), first.month(), first.day()}; d <= o_.to; d = Date{d.year() + years(1), d.month(), d.day()})
            if (d >= o_.from) {
                if (n >= kept.size() || kept[n].day != d) return false;
                ++n;
            }
        return n == kept.size();
    }

    void left_out(const Event& m, const std::string& why) {
        s_.left_out.push_back(sources_[m.source] + ": \"" + texts_of(m).name + "\" left out: " + why);
    }

    void write_event(const Event& m, const std::vector<const Event*>& overrides, std::string& out) {
        margin_ = margin_for(overrides);
        Expansion x = expand(m);
        if (!x.started) {
            ++s_.no_start;
            left_out(m, "no start date");
            return;
        }
        apply_overrides(overrides, x.instances);

        std::vector<Instance> kept;
        long cancelled_here = 0;
        bool any_in_range = false;
        for (const Instance& c : x.instances) {
            if (!in_range(c)) continue;
            any_in_range = true;
            if (c.from->cancelled) {
                ++cancelled_here;
                continue;
            }
            kept.push_back(c);
        }
        s_.cancelled += cancelled_here;
        if (kept.empty()) {
            if (!any_in_range) {
                ++s_.outside;
                left_out(m, "no occurrence from " + iso_text(o_.from) + " to " + iso_text(o_.to));
            } else {
                left_out(m, cancelled_here == 1 ? "cancelled" : "every occurrence is cancelled");
            }
            return;
        }

        if (!m.cancelled && yearly(m, overrides, kept)) {
            const Date d = kept.front().day;
            ++s_.yearly;
            ++s_.blocks;
            s_.occurrences += static_cast<long>(kept.size());
            const EventTexts& t = texts_of(m);
            eventfile::append_block(out, t.name, t.note, static_cast<int>(static_cast<unsigned>(d.month())),
                                    static_cast<int>(static_cast<unsigned>(d.day())), 0);
            return;
        }

        // Blocks of at most nine, each under one name.
        std::size_t i = 0;
        while (i < kept.size()) {
            const std::string name = texts_of(*kept[i].from).name;
            eventfile::append_line(out, name);
            ++s_.blocks;
            int n = 0;
            for (; i < kept.size() && n < kEntriesPerBlock && texts_of(*kept[i].from).name == name; ++i, ++n) {
                const Date d = kept[i].day;
                eventfile::append_entry(out, texts_of(*kept[i].from).note,
                                        static_cast<int>(static_cast<unsigned>(d.month())),
                                        static_cast<int>(static_cast<unsigned>(d.day())), static_cast<int>(d.year()));
                ++s_.occurrences;
            }
            if (n < kEntriesPerBlock) eventfile::append_block_end(out);
        }
    }

    // The name and note an event gives, as the file holds them; made once.
    const EventTexts& texts_of(const Event& e) {
        auto it = texts_.find(&e);
        if (it == texts_.end()) {
            it = texts_.emplace(&e, event_texts(e.c)).first;
            if (it->second.cut) ++s_.cut;
        }
        return it->second;
    }

    const ImportOptions& o_;
    ImportSummary& s_;
    EventTimes times_;
    std::vector<std::string> sources_;
    std::vector<Component> calendars_;
    std::vector<Event> events_;
    std::unordered_map<const Event*, EventTexts> texts_;
    long steps_ = 0;
    static constexpr long kMargin = 2;
    long margin_ = kMargin;
};

CalendarImport::CalendarImport(const ImportOptions& options, ImportSummary& summary)
    : importer_(std::make_unique<Importer>(options, summary)) {}
CalendarImport::~CalendarImport() = default;

void CalendarImport::add(std::vector<Component> calendars, const std::string& source) {
    importer_->add(std::move(calendars), source);
}

std::string CalendarImport::run() { return importer_->run(); }

bool import_calendar(const std::string& ics, const ImportOptions& options, std::string& out,
                     ImportSummary& summary, std::string& why) {
    std::vector<Component> calendars;
    if (!parse_calendars(ics, calendars, why)) return false;
    CalendarImport import(options, summary);
    import.add(std::move(calendars), "calendar");
    out = import.run();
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
        left.push_back(plural(s.outside, "event", "events") + " outside " + iso_text(o.from) + " to " + iso_text(o.to));
    if (s.no_start) left.push_back(plural(s.no_start, "event", "events") + " without a start date");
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
