#!/usr/bin/python3
"""The desktop portal's GlobalShortcuts interface for tests, on the session bus the test runs in.

  global_shortcuts_portal_standin.py --calls FILE [--refuse]

  --calls   each call is appended to FILE: "CreateSession", "BindShortcuts <id> <option>=<value>..."
  --refuse  BindShortcuts answers 1 (the user did not confirm)

Its own test interface org.ventrask.Test on /test presses the key: Press("portal") sends the
Activated signal of the session last created from the portal's connection; Press("impostor")
sends the same signal from another connection (which the program must ignore).
The request objects' paths are the ones the portal documents: .../request/SENDER/TOKEN.
"""

import argparse
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.GlobalShortcuts"
REQUEST_IFACE = "org.freedesktop.portal.Request"
PROPERTIES_IFACE = "org.freedesktop.DBus.Properties"


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST_IFACE, signature="ua{sv}")
    def Response(self, response, results):
        pass


def respond(connection, path, code, results):
    request = Request(connection, path)
    request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
    request.remove_from_connection()
    return False


class Emitter(dbus.service.Object):
    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass


def request_path(sender, options):
    token = str(options.get("handle_token", "t"))
    return f"{PATH}/request/{sender[1:].replace('.', '_')}/{token}"


class Portal(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, PATH)
        self.bus = bus
        self.args = args
        self.session = None
        self.other = None

    def note(self, line):
        with open(self.args.calls, "a", encoding="utf-8") as calls:
            calls.write(line + "\n")

    @dbus.service.method(PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == IFACE and name == "version":
            return dbus.UInt32(1, variant_level=1)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(IFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        self.note("CreateSession")
        token = str(options.get("session_handle_token", "s"))
        self.session = f"{PATH}/session/{sender[1:].replace('.', '_')}/{token}"
        path = request_path(sender, options)
        GLib.idle_add(respond, self.bus, path, 0,
                      {"session_handle": dbus.ObjectPath(self.session)})
        return dbus.ObjectPath(path)

    @dbus.service.method(IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent, options, sender=None):
        for shortcut_id, shortcut_options in shortcuts:
            shown = " ".join(f"{k}={shortcut_options[k]}" for k in sorted(shortcut_options))
            self.note(f"BindShortcuts {shortcut_id} {shown}")
        path = request_path(sender, options)
        GLib.idle_add(respond, self.bus, path, 1 if self.args.refuse else 0,
                      {"shortcuts": dbus.Array(shortcuts, signature="(sa{sv})")})
        return dbus.ObjectPath(path)

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.method("org.ventrask.Test", in_signature="s", out_signature="")
    def Press(self, who):
        arguments = (dbus.ObjectPath(self.session or "/"), "copy", dbus.UInt64(1),
                     dbus.Dictionary({}, signature="sv"))
        if who != "impostor":
            self.Activated(*arguments)
            return
        # A second connection: its signal has another sender than the portal's name.
        if self.other is None:
            self.other = dbus.bus.BusConnection(dbus.bus.BusConnection.TYPE_SESSION)
        emitter = Emitter(self.other, PATH)
        emitter.Activated(*arguments)
        emitter.remove_from_connection()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--calls", required=True)
    parser.add_argument("--refuse", action="store_true")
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
