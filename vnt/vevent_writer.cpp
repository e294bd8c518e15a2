/*
 * Writes events with libical from one component that is filled anew for each entry. The
 * constructor adds the properties that every event has, and an alarm if asked for; append then
 * sets their values, adds or drops the description and the rule, and puts the component's text at
 * the end of `out`. The component owns the properties attached to it, and the destructor frees
 * them all with it. calendar_begin and calendar_end give the text that goes around the events.
 */
#include "vnt/vevent_writer.h"

#include <cstdlib>

#include "vnt/text.h"

namespace vnt {
namespace {

icaltimetype ical_date(Date d) {
    icaltimetype t = icaltime_null_date();
    t.year = static_cast<int>(d.year());
    t.month = static_cast<int>(static_cast<unsigned>(d.month()));
    t.day = static_cast<int>(static_cast<unsigned>(d.day()));
    t.is_date = 1;
    return t;
}

// The yearly rule of a kind of entry that one rule gives.
icalrecurrencetype yearly_rule(const EntryDates& dates) {
    icalrecurrencetype r;
    // Clearing marks the by_ lists as unset, so a kind not named below repeats on the month and
    // day of its start date.
    icalrecurrencetype_clear(&r);
    r.freq = ICAL_YEARLY_RECURRENCE;
    const auto day = static_cast<short>(dates.rule_day);
    if (dates.kind == EntryDates::kFebruaryFromEnd) {
        r.by_month[0] = 2;
        // A negative day counts from the end of the month: -1 is 28 February, or 29 in a leap
        // year.
        r.by_month_day[0] = day;
    } else if (dates.kind == EntryDates::kDayOfYear) {
        r.by_year_day[0] = day;
    }
    return r;
}

}  // namespace

std::string calendar_begin(bool method) {
    return std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//vnt//vnt " VNT_VERSION "//EN\r\nCALSCALE:GREGORIAN\r\n") +
           (method ? "METHOD:PUBLISH\r\n" : "");
}

std::string calendar_end() { return "END:VCALENDAR\r\n"; }

VeventWriter::VeventWriter(icaltimetype stamp, long alarm_days) : ev_(icalcomponent_new(ICAL_VEVENT_COMPONENT)) {
    const auto add = [this](icalproperty* p) {
        icalcomponent_add_property(ev_, p);
        return p;
    };
    // The "-" texts and null dates are placeholders that append replaces before it makes any text.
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
        // With a null time libical writes the duration, counted from the event's start: 2 days
        // give -172800 seconds.
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(static_cast<int>(-alarm_days * 86400));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(ev_, alarm);
    }
}

VeventWriter::~VeventWriter() { icalcomponent_free(ev_); }

void VeventWriter::append(const std::string& name, const std::string& note, const EntryDates& dates,
                          const std::string& uid, std::string& out) {
    icalproperty_set_uid(uid_, uid.c_str());
    const Date first = dates.first;
    icalproperty_set_dtstart(start_, ical_date(first));
    // DTEND is the first day no longer covered: an event on 31 December ends on 1 January.
    icalproperty_set_dtend(end_, ical_date(add_days(first, 1)));
    const std::string summary = cp437_to_utf8(name);
    icalproperty_set_summary(summary_, summary.c_str());
    if (alarm_text_) icalproperty_set_description(alarm_text_, summary.c_str());
    if (note.empty()) {
        drop(note_);
    } else {
        const std::string text = cp437_to_utf8(note);
        if (note_)
            icalproperty_set_description(note_, text.c_str());
        else
            icalcomponent_add_property(ev_, note_ = icalproperty_new_description(text.c_str()));
    }
    // The rule of the entry before must go first, or a kOnce entry would repeat by it.
    drop(rule_);
    if (dates.kind != EntryDates::kOnce) icalcomponent_add_property(ev_, rule_ = icalproperty_new_rrule(yearly_rule(dates)));
    char* text = icalcomponent_as_ical_string_r(ev_);
    out += text;
    std::free(text);
}

void VeventWriter::drop(icalproperty*& p) {
    if (!p) return;
    icalcomponent_remove_property(ev_, p);
    icalproperty_free(p);
    // The null tells append that there is no property left to reuse or drop.
    p = nullptr;
}

std::string without_stamp(const std::string& text) {
    constexpr std::string_view kStamp = "\nDTSTAMP:";
    const std::size_t at = text.find(kStamp);
    if (at == std::string::npos) return text;
    // The cut runs from the line feed before the stamp to the one after it, which stays:
    // "A\nDTSTAMP:1\nB" gives "A\nB".
    const std::size_t end = text.find('\n', at + 1);
    return text.substr(0, at) + (end == std::string::npos ? "" : text.substr(end));
}

}  // namespace vnt
