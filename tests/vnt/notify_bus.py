#!/usr/bin/python3
"""Runs a program against a notification service on the session bus and
records what it was sent: for the tests of vnt notify, under dbus-run-session.

  notify_bus.py [--no-service] [--caps CAPS] DIR PROGRAM [ARG...]

Unless --no-service, Debian's python3-dbusmock puts its notification-daemon
template on the session bus (with the capabilities CAPS, blank-separated,
when given), which records every call. PROGRAM runs with its standard output
and standard error in DIR/stdout and DIR/stderr; then every Notify call the
service received goes into DIR/calls, a line each, tab-separated:

  app name, icon, summary, body, urgency

with a line feed in the body written as \\n and a backslash as \\\\. The
exit status is PROGRAM's.
"""
import os
import subprocess
import sys

import dbus
import dbusmock


def field(text):
    return str(text).replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def main():
    args = sys.argv[1:]
    service, caps = True, None
    while args and args[0].startswith("--"):
        option = args.pop(0)
        if option == "--no-service":
            service = False
        elif option == "--caps":
            caps = args.pop(0)
    out_dir, program = args[0], args[1:]
    mock = None
    if service:
        parameters = {"capabilities": caps} if caps is not None else {}
        server, obj = dbusmock.DBusTestCase.spawn_server_template(
            "notification_daemon", parameters, stdout=subprocess.DEVNULL)
        mock = dbus.Interface(obj, dbusmock.MOCK_IFACE)
    with open(os.path.join(out_dir, "stdout"), "wb") as out, \
            open(os.path.join(out_dir, "stderr"), "wb") as err:
        status = subprocess.call(program, stdout=out, stderr=err)
    lines = []
    if mock is not None:
        for _, method, call in mock.GetCalls():
            if method != "Notify":
                continue
            app, _, icon, summary, body, _, hints, _ = call
            urgency = int(hints["urgency"]) if "urgency" in hints else -1
            lines.append("\t".join([field(app), field(icon), field(summary), field(body), str(urgency)]))
        server.terminate()
        server.wait()
    with open(os.path.join(out_dir, "calls"), "w", encoding="utf-8") as calls:
        calls.write("".join(line + "\n" for line in lines))
    sys.exit(status)


main()
