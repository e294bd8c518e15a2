// vnt export: the entries of event data files as an iCalendar file, one
// all-day event per entry, on exactly the dates the checker shows it.
#include <libical/ical.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eventfile/event_walk.h"
#include "vnt/checker_dates.h"
#include "vnt/cli.h"
#include "vnt/commands.h"
#include "vnt/dates.h"
#include "vnt/event_files.h"
#include "vnt/files.h"
#include "vnt/libical_use.h"
#include "vnt/text.h"

namespace vnt {
namespace {

constexpr int kYears = 20;
constexpr long kMaxAlarmDays = 365;

struct Entry {
    std::string name, note;  // as the checker keeps them, code page 437
    int16_t month, day, year;
    long line;
};

// Every entry the checker's reader hands on, with its line.
class Entries : public eventfile::EventWalker {
public:
    std::vector<Entry> all;
    void entry(const eventfile::Occurrence& e, long note_line) override {
        const auto text = [](std::string_view s) { return std::string(s.substr(0, s.find('\0'))); };
        all.push_back({text(e.name()), text(e.note()), e.month, e.day, e.year, note_line});
    }
};

// 64-bit FNV-1a: the same text always gives the same UID.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

icaltimetype ical_date(Date d) {
    icaltimetype t = icaltime_null_date();
    t.year = static_cast<int>(d.year());
    t.month = static_cast<int>(static_cast<unsigned>(d.month()));
    t.day = static_cast<int>(static_cast<unsigned>(d.day()));
    t.is_date = 1;
    return t;
}

// The VEVENTs of an export, written as text one at a time from one
// component whose values change from entry to entry: far fewer allocations
// than a component of its own for each.
class VeventWriter {
public:
    VeventWriter(icaltimetype stamp, long alarm_days) : ev_(icalcomponent_new(ICAL_VEVENT_COMPONENT)) {
        const auto add = [this](icalproperty* p) {
            icalcomponent_add_property(ev_, p);
            return p;
        };
        uid_ = add(icalproperty_new_uid("-"));
        add(icalproperty_new_dtstamp(stamp));
        start_ = add(icalproperty_new_dtstart(icaltime_null_date()));
        end_ = add(icalproperty_new_dtend(icaltime_null_date()));
        summary_ = add(icalproperty_new_summary("-"));
        add(icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        if (alarm_days >= 0) {
            icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            alarm_text_ = icalproperty_new_description("-");
            icalcomponent_add_property(alarm, alarm_text_);
            icaltriggertype trigger{};
            trigger.time = icaltime_null_time();
            trigger.duration = icaldurationtype_from_int(static_cast<int>(-alarm_days * 86400));
            icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
            icalcomponent_add_component(ev_, alarm);
        }
    }
    ~VeventWriter() { icalcomponent_free(ev_); }
    VeventWriter(const VeventWriter&) = delete;
    VeventWriter& operator=(const VeventWriter&) = delete;

    void append(const Entry& e, const EntryDates& dates, const std::string& uid, std::string& out) {
        icalproperty_set_uid(uid_, uid.c_str());
        const Date first = dates.dates.front();
        icalproperty_set_dtstart(start_, ical_date(first));
        icalproperty_set_dtend(end_, ical_date(add_days(first, 1)));
        const std::string summary = cp437_to_utf8(e.name);
        icalproperty_set_summary(summary_, summary.c_str());
        if (alarm_text_) icalproperty_set_description(alarm_text_, summary.c_str());
        if (e.note.empty()) {
            drop(note_);
        } else {
            const std::string note = cp437_to_utf8(e.note);
            if (note_)
                icalproperty_set_description(note_, note.c_str());
            else
                icalcomponent_add_property(ev_, note_ = icalproperty_new_description(note.c_str()));
        }
        for (icalproperty*& p : recurrence_) drop(p);
        recurrence_.clear();
        if (dates.kind == EntryDates::kYearly) {
            icalrecurrencetype r;
            icalrecurrencetype_clear(&r);
            r.freq = ICAL_YEARLY_RECURRENCE;
            recurrence_.push_back(icalproperty_new_rrule(r));
        } else {
            for (std::size_t i = 1; i < dates.dates.size(); ++i) {
                icaldatetimeperiodtype p{};
                p.time = ical_date(dates.dates[i]);
                p.period = icalperiodtype_null_period();
                recurrence_.push_back(icalproperty_new_rdate(p));
            }
        }
        for (icalproperty* p : recurrence_) icalcomponent_add_property(ev_, p);
        char* text = icalcomponent_as_ical_string_r(ev_);
        out += text;
        std::free(text);
    }

private:
    void drop(icalproperty*& p) {
        if (!p) return;
        icalcomponent_remove_property(ev_, p);
        icalproperty_free(p);
        p = nullptr;
    }

    icalcomponent* ev_;
    icalproperty *uid_, *start_, *end_, *summary_;
    icalproperty* note_ = nullptr;
    icalproperty* alarm_text_ = nullptr;
    std::vector<icalproperty*> recurrence_;
};

// The file as it names itself for UIDs: its full path when it has one.
std::string file_key(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

const char kHelp[] =
    "Usage: vnt export [-o OUT.ics] [--alarm DAYS] [--date YYYY-MM-DD] FILE...\n"
    "Write the entries of the event data files as one iCalendar (RFC 5545) file:\n"
    "an all-day event for each entry, on the dates the checker shows it. An entry\n"
    "for every year recurs yearly; one whose date the checker counts on (29\n"
    "February, 31 April, ...) gets the checker's own dates for 20 years. The UID of\n"
    "an entry stays the same from one export to the next, so a calendar that\n"
    "subscribes to the file updates its events.\n"
    "\n"
    "  -o, --output FILE       write to FILE (replaced whole) instead of standard output\n"
    "  -a, --alarm DAYS        a reminder that many days before each event (0 to 365)\n"
    "      --date YYYY-MM-DD   export as on this date instead of today\n"
    "      --help              this help\n"
    "\n"
    "An entry that no calendar can show as the checker does is left out, with a\n"
    "note on standard error. Exit status: 0, or 1 when a file could not be used.\n";

}  // namespace

int export_command(int argc, char** argv) {
    enum { kOutput = 1, kAlarm, kDate };
    static const option kOptions[] = {{"output", required_argument, nullptr, kOutput},
                                      {"alarm", required_argument, nullptr, kAlarm},
                                      {"date", required_argument, nullptr, kDate},
                                      {nullptr, 0, nullptr, 0}};
    const Parsed p = parse_options(argc, argv, kOptions);
    if (const int end = help_or_usage(p, kHelp); end >= 0) return end;
    std::string output;
    long alarm = -1;
    Date today = local_today();
    for (const ParsedOption& o : p.options) {
        if (o.id == kOutput) output = o.value;
        if (o.id == kAlarm && !parse_number(o.value, 0, kMaxAlarmDays, alarm))
            return usage_error(p.command, "--alarm takes a number of days from 0 to 365, not '" + o.value + "'");
        if (o.id == kDate) {
            const auto d = date_option(p, o);
            if (!d) return kUsage;
            today = *d;
        }
    }
    if (p.operands.empty()) return no_event_file(p);

    const LibicalUse libical;
    CheckerDates checker_dates(today, kYears);
    const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    VeventWriter writer(stamp, alarm);
    std::string out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//vnt//vnt " VNT_VERSION
                      "//EN\r\nCALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n";
    int status = kOk;
    for (const std::string& path : p.operands) {
        Entries entries;
        if (!with_event_file(path, [&entries](eventfile::ByteSource& source) {
                return eventfile::walk_event_file(source, entries).stop !=
                       eventfile::WalkStop::kWrongIdentifier;
            })) {
            status = kProblems;
            continue;
        }
        const std::string key = file_key(path);
        std::map<std::string, int> seen;  // the same entry twice gets two UIDs
        for (const Entry& e : entries.all) {
            const EntryDates& dates = checker_dates.of(e.month, e.day, e.year);
            if (dates.kind == EntryDates::kNone) {
                complain(path + ":" + std::to_string(e.line) + ": \"" + cp437_to_utf8(e.name) +
                         "\" left out: " + dates.why);
                continue;
            }
            std::string id = key + '\0' + e.name + '\0' + e.note + '\0' + std::to_string(e.month) +
                             '/' + std::to_string(e.day) + '/' + std::to_string(e.year);
            id += '\0' + std::to_string(seen[id]++);
            char uid[40];
            std::snprintf(uid, sizeof uid, "%016llx@vnt",
                          static_cast<unsigned long long>(fnv1a(id)));
            writer.append(e, dates, uid, out);
        }
    }
    out += "END:VCALENDAR\r\n";

    return write_output(output, out) ? status : kProblems;
}

}  // namespace vnt
