#!/usr/bin/python3
"""The occurrences of an iCalendar file as Debian's python3-icalendar and
python3-recurring-ical-events compute them: an independent reader for the
round-trip tests of vnt export and vnt import.

  ics_occurrences.py FILE.ics window TODAY...
      for each TODAY (YYYY-MM-DD), the occurrences starting from TODAY to
      364 days after it, a line each: TODAY, date, summary, description
  ics_occurrences.py FILE.ics range FROM TO [ZONE]
      the occurrences starting from FROM to TO, both days included, not
      cancelled, a line each: date, name, note as an event data file holds
      them: the SUMMARY ("(no title)" without one) and the first line of
      DESCRIPTION (an HTML one as its text), else of LOCATION, in code page
      437 (typographic quotes, dashes, "..." and spaces as ASCII, letters
      it lacks without their accents, "?" for any other character it lacks,
      blanks for line breaks and tabs), cut to 40 and 50 characters without
      the blanks the cut leaves at the end, a blank put before a leading "-"
      and into "**END**"
  ics_occurrences.py FILE.ics spans FROM TO
      the occurrences starting from FROM to TO, a line each: the start, the
      end (the day after the last day of an all-day event; an all-day event
      without DTEND or DURATION lasts its one day), the summary, and the
      moments its alarms go off (YYYY-MM-DDTHH:MM:SS, a blank between two;
      an all-day event starts at midnight)

Fields are separated by tabs; texts are UTF-8, as the calendar has them.

An occurrence that starts at a time with a zone is dated in ZONE (an IANA
name) when one is given, as a calendar program shows it to a viewer there;
otherwise, and for dates and floating times always, as its start is written
(a UTC time in the calendar's X-WR-TIMEZONE when it names one).
"""
import datetime
import html
import re
import sys
import unicodedata
import zoneinfo

import icalendar
import recurring_ical_events

VIEWER = None  # the zone occurrences are dated in, or None for their own


def start_date(component):
    start = component["DTSTART"].dt
    if not isinstance(start, datetime.datetime):
        return start
    if VIEWER is not None and start.tzinfo is not None:
        start = start.astimezone(VIEWER)
    return start.date()


HTML_TAG = re.compile(
    r"</?(a|b|big|blockquote|body|br|code|del|div|em|font|h[1-6]|head|hr|html|i|img|ins|li|ol|p|"
    r"pre|s|small|span|strike|strong|sub|sup|table|td|th|tr|tt|u|ul)\b[^<>]*>", re.IGNORECASE)
LINE_TAG = re.compile(r"^</?(blockquote|br|div|h[1-6]|hr|li|ol|p|pre|table|tr|ul)\b", re.IGNORECASE)


def html_text(text):
    pieces, at = [], 0
    for m in HTML_TAG.finditer(text):
        pieces.append(re.sub(r"[ \t\r\n\f\v]+", " ", html.unescape(text[at:m.start()])))
        if LINE_TAG.match(m.group(0)):
            pieces.append("\n")
        at = m.end()
    pieces.append(re.sub(r"[ \t\r\n\f\v]+", " ", html.unescape(text[at:])))
    return "".join(pieces)


def first_line(text):
    text = str(text)
    if HTML_TAG.search(text):
        text = html_text(text)
    return text.replace("\r\n", "\n").replace("\r", "\n").split("\n")[0].strip(" \t")


# What stands in for a typographic character that code page 437 lacks.
STAND_INS = {"\u00a0": " ", "\u2018": "'", "\u2019": "'", "\u201a": "'", "\u201b": "'",
             "\u201c": '"', "\u201d": '"', "\u201e": '"', "\u201f": '"', "\u2010": "-",
             "\u2011": "-", "\u2012": "-", "\u2013": "-", "\u2014": "-", "\u2015": "-",
             "\u2212": "-", "\u2026": "...", "\u202f": " "}


def cp437_char(c):
    if c in STAND_INS:
        return STAND_INS[c].encode("ascii")
    if c in "\r\n\t":
        return b" "
    try:
        b = c.encode("cp437")
        if b[0] >= 0x20 and b[0] != 0x7F:
            return b
    except UnicodeEncodeError:
        pass
    if "\u2000" <= c <= "\u200a":
        return b" "
    bare = "".join(k for k in unicodedata.normalize("NFKD", c) if not unicodedata.combining(k))
    if len(bare) == 1 and bare != c and "A" <= bare <= "z":
        return bare.encode("ascii")
    return b"?"


def file_text(text, limit):
    data = b"".join(cp437_char(c) for c in text)
    if data.startswith(b"-"):
        data = b" " + data
    while b"**END**" in data:
        data = data.replace(b"**END**", b"**END **", 1)
    if len(data) > limit:
        data = data[:limit].rstrip(b" ")
    return data.decode("cp437")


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
    global VIEWER
    path, mode, *args = sys.argv[1:]
    if mode == "range" and len(args) > 2:
        VIEWER = zoneinfo.ZoneInfo(args[2])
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
