/*
 * Builds large or awkward iCalendar texts, each by a function that takes no arguments and gives
 * the same text every time. The bodies are put together from string pieces, with dates counted
 * from 1 January 2026 by day(), and calendar() wraps each in the same header and end. The table at
 * the end pairs each maker with a description, and nothing is built until a caller runs `make`.
 */
#include "vnt/hostile_calendars.h"

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace vnt {
namespace {

// `body` must hold whole lines, each with its own CR LF, since END:VCALENDAR follows it directly.
std::string calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string day(int n) {  // YYYYMMDD of 1 January 2026 and n days
    using namespace std::chrono;
    // Adding days to a sys_days carries over months and leap years: day(31) is 20260201 and
    // day(365) is 20270101.
    const year_month_day d{sys_days(year(2026) / January / 1) + days(n)};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return buf;
}

// The event's DTSTART names the zone "Bad", so dating it in UTC depends on the zone's rule. Both
// offsets are +0100, so the many recurrences never change the time.
std::string hostile_zone(const char* frequency) {
    return calendar(std::string("BEGIN:VTIMEZONE\r\nTZID:Bad\r\nBEGIN:STANDARD\r\nDTSTART:00010101T000000\r\nRRULE:FREQ=") +
                    frequency +
                    "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                    "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Bad:20260301T090000\r\nSUMMARY:Z\r\nEND:VEVENT\r\n");
}

// The length of a long text, in bytes.
constexpr std::size_t kLongText = 20'000'000;

std::string long_text() {
    std::string summary;
    summary.resize(kLongText, 'x');
    return calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260301\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\n");
}

std::string long_folded_text() {
    std::string folded;
    // Gives 270,270 pieces, 19,999,980 bytes of "y". A continuation line is its leading space and
    // 74 bytes, the 75 that iCalendar recommends as the most; the last space leads into "end".
    for (std::size_t i = 0; i < kLongText / 74; ++i) folded += std::string(74, 'y') + "\r\n ";
    return calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260301\r\nSUMMARY:s\r\nDESCRIPTION:" + folded +
                    "end\r\nEND:VEVENT\r\n");
}

// A daily event in UTC, each of its first 20,000 occurrences an hour later.
std::string overrides_day_by_day() {
    std::string body = "BEGIN:VEVENT\r\nUID:m\r\nDTSTART:20260101T090000Z\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n";
    // The shared UID and a RECURRENCE-ID at 09:00 tie each change to one occurrence of the master.
    // The last, day(19999), falls on 3 October 2080.
    for (int i = 0; i < 20000; ++i)
        body += "BEGIN:VEVENT\r\nUID:m\r\nRECURRENCE-ID:" + day(i) + "T090000Z\r\nDTSTART:" + day(i) +
                "T100000Z\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n";
    return calendar(body);
}

// A daily event in a time zone and 20,000 changes of its occurrences of
// 2026, some 55 of each.
std::string overrides_of_a_year() {
    std::string body = "BEGIN:VEVENT\r\nUID:m\r\nDTSTART;TZID=Europe/Berlin:20260101T090000\r\nRRULE:FREQ=DAILY\r\n"
                       "SUMMARY:Daily\r\nEND:VEVENT\r\n";
    // The day repeats every 365 rounds, so 290 days get 55 changes and the other 75 get 54, all
    // alike for one day.
    for (int i = 0; i < 20000; ++i)
        body += "BEGIN:VEVENT\r\nUID:m\r\nRECURRENCE-ID;TZID=Europe/Berlin:" + day(i % 365) +
                "T090000\r\nDTSTART;TZID=Europe/Berlin:" + day(i % 365) + "T100000\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n";
    return calendar(body);
}

// One event and its RDATE and EXDATE lines over 400 days; the exclusions
// match none of its dates.
std::string added_and_excluded_dates() {
    std::string body = "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20260101T090000Z\r\nSUMMARY:R\r\n";
    char buf[64];
    for (int i = 0; i < 60000; ++i) {
        // Day and time both repeat within 3,600 rounds, so the 60,000 lines name 3,600 different
        // instants, the first being DTSTART itself. For i = 3725 the line reads
        // RDATE:20260506T090205Z.
        std::snprintf(buf, sizeof buf, "RDATE:%sT09%02d%02dZ\r\n", day(i % 400).c_str(), i / 60 % 60, i % 60);
        body += buf;
        // Hour 10 against hour 09 is what keeps the exclusions from matching.
        std::snprintf(buf, sizeof buf, "EXDATE:%sT10%02d%02dZ\r\n", day(i % 400).c_str(), i / 60 % 60, i % 60);
        body += buf;
    }
    return calendar(body + "END:VEVENT\r\n");
}

// An hourly event with RDATE lines over a year and EXDATE lines that
// exclude its own hours.
std::string hourly_with_added_and_excluded_dates() {
    std::string body = "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20260101T090000Z\r\nRRULE:FREQ=HOURLY\r\nSUMMARY:R\r\n";
    char buf[64];
    for (int i = 0; i < 60000; ++i) {
        // Here all 60,000 instants differ, as 365 days and 3,600 times only come round together
        // after 262,800 rounds.
        std::snprintf(buf, sizeof buf, "RDATE:%sT%02d%02d%02dZ\r\n", day(i % 365).c_str(), 3, i / 60 % 60, i % 60);
        body += buf;
        // The hour moves on once every 365 rounds, so 8,760 rounds cover each hour of 2026, and
        // the rest repeat them. The nine hours before DTSTART on 1 January exclude nothing.
        std::snprintf(buf, sizeof buf, "EXDATE:%sT%02d0000Z\r\n", day(i % 365).c_str(), i / 365 % 24);
        body += buf;
    }
    return calendar(body + "END:VEVENT\r\n");
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// HostileCalendar.
constexpr HostileCalendar kCalendars[] = {
    {"a zone rule of every second from the year 1", [] { return hostile_zone("SECONDLY"); }},
    {"a zone rule of every minute from the year 1", [] { return hostile_zone("MINUTELY"); }},
    {"a zone rule of every hour from the year 1", [] { return hostile_zone("HOURLY"); }},
    {"a daily zone rule from the year 1", [] { return hostile_zone("DAILY"); }},
    {"a summary of 20 MB", long_text},
    {"a description of 20 MB in folded lines", long_folded_text},
    {"20,000 changed occurrences, one a day", overrides_day_by_day},
    {"20,000 changes of a year's occurrences in a time zone", overrides_of_a_year},
    {"60,000 added and 60,000 excluded dates", added_and_excluded_dates},
    {"an hourly rule with 60,000 added and 60,000 excluded dates", hourly_with_added_and_excluded_dates},
};

}  // namespace

// The span views a constant array that lasts as long as the program, so callers may keep it.
std::span<const HostileCalendar> hostile_calendars() { return kCalendars; }

}  // namespace vnt
