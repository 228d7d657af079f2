#!/usr/bin/python3
"""The desktop portal's Screenshot interface for tests, on the session bus the test runs in.

  screenshot_portal_standin.py --answer ok|cancel|error|impostor --uri URI [--calls FILE]

  ok        the request's Response signal says success, with the screenshot at URI
  cancel    the Response says the user cancelled (1)
  error     the Screenshot call itself fails with org.freedesktop.DBus.Error.AccessDenied
  impostor  another connection on the bus sends a success Response with URI on the request's
            path first (which the program must not believe); the portal then answers cancel
  --calls   each call is appended to FILE as "Screenshot <parent> <option>=<value>..."

The request object's path is the one the portal documents: .../request/SENDER/TOKEN, with
SENDER the caller's unique name without its ":" and with "_" for ".".
"""

import argparse
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SCREENSHOT_IFACE = "org.freedesktop.portal.Screenshot"
REQUEST_IFACE = "org.freedesktop.portal.Request"


class AccessDenied(dbus.exceptions.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.AccessDenied"


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST_IFACE, signature="ua{sv}")
    def Response(self, response, results):
        pass


def respond(connection, path, code, uri):
    request = Request(connection, path)
    results = dbus.Dictionary({"uri": dbus.String(uri)} if uri else {}, signature="sv")
    request.Response(dbus.UInt32(code), results)
    request.remove_from_connection()
    return False


class Portal(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, PATH)
        self.bus = bus
        self.args = args

    @dbus.service.method(SCREENSHOT_IFACE, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def Screenshot(self, parent, options, sender=None):
        if self.args.calls:
            with open(self.args.calls, "a", encoding="utf-8") as calls:
                shown = " ".join(f"{k}={options[k]}" for k in sorted(options))
                calls.write(f"Screenshot '{parent}' {shown}\n")
        if self.args.answer == "error":
            raise AccessDenied("not allowed")
        token = str(options.get("handle_token", "t"))
        path = f"{PATH}/request/{sender[1:].replace('.', '_')}/{token}"
        if self.args.answer == "impostor":
            # A second connection: its signal has another sender than the portal's name.
            other = dbus.bus.BusConnection(dbus.bus.BusConnection.TYPE_SESSION)
            GLib.idle_add(respond, other, path, 0, self.args.uri)
            GLib.timeout_add(200, respond, self.bus, path, 1, "")
        else:
            GLib.idle_add(respond, self.bus, path, 0 if self.args.answer == "ok" else 1,
                          self.args.uri)
        return dbus.ObjectPath(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--answer", choices=["ok", "cancel", "error", "impostor"],
                        required=True)
    parser.add_argument("--uri", default="")
    parser.add_argument("--calls")
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, args)
    # The name last: a client that sees it can call the portal at once.
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del name, portal
    return 0


if __name__ == "__main__":
    sys.exit(main())
