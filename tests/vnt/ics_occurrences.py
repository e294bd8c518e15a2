#!/usr/bin/python3
"""The occurrences of an iCalendar file as Debian's python3-icalendar and
python3-recurring-ical-events compute them: an independent reader for the
round-trip tests of vnt export and vnt import.

  ics_occurrences.py FILE.ics window TODAY...
      for each TODAY (YYYY-MM-DD), the occurrences starting from TODAY to
      364 days after it, a line each: TODAY, date, summary, description
  ics_occurrences.py FILE.ics range FROM TO
      the occurrences starting from FROM to TO, both days included, not
      cancelled, a line each: date, name, note as an event data file holds
      them: the SUMMARY ("(no title)" without one) and the first line of
      DESCRIPTION, else of LOCATION, in code page 437 ("?" for a character
      it lacks, blanks for line breaks and tabs), cut to 40 and 50
      characters, a blank put before a leading "-" and into "**END**"
  ics_occurrences.py FILE.ics spans FROM TO
      the occurrences starting from FROM to TO, a line each: the start, the
      end (the day after the last day of an all-day event; an all-day event
      without DTEND or DURATION lasts its one day), the summary, and the
      moments its alarms go off (YYYY-MM-DDTHH:MM:SS, a blank between two;
      an all-day event starts at midnight)

Fields are separated by tabs; texts are UTF-8, as the calendar has them.

An occurrence is dated by its start in its own time zone (a UTC time in the
calendar's X-WR-TIMEZONE when it names one).
"""
import datetime
import sys

import icalendar
import recurring_ical_events


def start_date(component):
    start = component["DTSTART"].dt
    return start.date() if isinstance(start, datetime.datetime) else start


def first_line(text):
    return str(text).replace("\r\n", "\n").replace("\r", "\n").split("\n")[0].strip(" \t")


def file_text(text, limit):
    for c in "\r\n\t":
        text = text.replace(c, " ")
    data = text.encode("cp437", errors="replace")
    if data.startswith(b"-"):
        data = b" " + data
    while b"**END**" in data:
        data = data.replace(b"**END**", b"**END **", 1)
    return data[:limit].decode("cp437")


def one_day_unless_told(calendar):
    # RFC 5545: a DTSTART of a date without DTEND or DURATION is one day long.
    for event in calendar.walk("VEVENT"):
        if "DTEND" not in event and "DURATION" not in event and not isinstance(
                event["DTSTART"].dt, datetime.datetime):
            event.add("DURATION", datetime.timedelta(days=1))


def as_moment(value):
    if isinstance(value, datetime.datetime):
        return value
    return datetime.datetime.combine(value, datetime.time())


def alarm_moments(event):
    moments = []
    for alarm in event.walk("VALARM"):
        trigger = alarm["TRIGGER"]
        if isinstance(trigger.dt, datetime.timedelta):
            related = event["DTEND"] if trigger.params.get("RELATED", "START").upper() == "END" else event["DTSTART"]
            moments.append(as_moment(related.dt) + trigger.dt)
        else:
            moments.append(as_moment(trigger.dt))
    return " ".join(m.isoformat() for m in sorted(moments))


def occurrences(calendar, first, last):
    # A day either side: events are asked for by their span, kept by their start.
    found = recurring_ical_events.of(calendar).between(
        first - datetime.timedelta(days=1), last + datetime.timedelta(days=2))
    return [e for e in found if first <= start_date(e) <= last]


def main():
    path, mode, *args = sys.argv[1:]
    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    day = datetime.date.fromisoformat
    rows = []
    if mode == "window":
        for today in args:
            t = day(today)
            rows += sorted(
                [today, start_date(e).isoformat(), str(e.get("SUMMARY", "")), str(e.get("DESCRIPTION", ""))]
                for e in occurrences(calendar, t, t + datetime.timedelta(days=364)))
    elif mode == "spans":
        one_day_unless_told(calendar)
        for e in occurrences(calendar, day(args[0]), day(args[1])):
            rows.append([start_date(e).isoformat(), e["DTEND"].dt.isoformat(), str(e.get("SUMMARY", "")),
                         alarm_moments(e)])
        rows.sort()
    else:
        first, last = day(args[0]), day(args[1])
        for e in occurrences(calendar, first, last):
            if str(e.get("STATUS", "")).upper() == "CANCELLED":
                continue
            note = first_line(e.get("DESCRIPTION", "")) or first_line(e.get("LOCATION", ""))
            name = file_text(str(e.get("SUMMARY", "")) or "(no title)", 40)
            rows.append([start_date(e).isoformat(), name, file_text(note, 50)])
        rows.sort()
    sys.stdout.buffer.write("".join("\t".join(r) + "\n" for r in rows).encode("utf-8"))


main()
