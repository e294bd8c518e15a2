#!/usr/bin/python3
"""What a user would run instead of vnt import: the occurrences of a
calendar's events from FROM to TO with Debian's python3-icalendar and
python3-recurring-ical-events, one line each (date, summary).

  ical_occurrences.py FILE.ics FROM TO
"""
import datetime
import sys

import icalendar
import recurring_ical_events

path, first, last = sys.argv[1:]
with open(path, "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())
start = datetime.date.fromisoformat(first)
stop = datetime.date.fromisoformat(last) + datetime.timedelta(days=1)
for event in recurring_ical_events.of(calendar).between(start, stop):
    when = event["DTSTART"].dt
    sys.stdout.write("%s %s\n" % (when.isoformat()[:10], event.get("SUMMARY", "")))
