#!/usr/bin/python3
"""A system tray for tests, on the session bus the test runs in.

  status_notifier_standin.py watch --items FILE
      owns org.kde.StatusNotifierWatcher as a tray's panel would, with a host registered, and
      appends each item that registers to FILE, one "<bus name> <object path>" a line
  status_notifier_standin.py tooltip SERVICE PATH
      prints the item's ToolTip as its title and text on two lines
  status_notifier_standin.py click SERVICE PATH LABEL
      triggers the entry LABEL of the item's menu as a panel does (com.canonical.dbusmenu)
  status_notifier_standin.py activate SERVICE PATH
      clicks the icon (Activate)
  status_notifier_standin.py menu SERVICE PATH
      prints the labels of the item's menu, one a line, as a panel shows them on opening it
  status_notifier_standin.py registered
      prints the items the session's watcher (ours or a real panel's) knows, "<bus name> <path>"
      a line

Qt asks for IsStatusNotifierHostRegistered through introspection before it reads it, so the
watcher's introspection data declares its properties.
"""

import argparse
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM_IFACE = "org.kde.StatusNotifierItem"
MENU_IFACE = "com.canonical.dbusmenu"
PROPS_IFACE = "org.freedesktop.DBus.Properties"

INTROSPECTION = """<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="data" type="s" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface" type="s" direction="in"/><arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface" type="s" direction="in"/>
      <arg name="values" type="a{sv}" direction="out"/>
    </method>
  </interface>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


class Watcher(dbus.service.Object):
    def __init__(self, bus, items_file):
        super().__init__(bus, WATCHER_PATH)
        self.items_file = items_file
        self.items = []

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method("org.freedesktop.DBus.Introspectable", out_signature="s")
    def Introspect(self):
        return INTROSPECTION

    @dbus.service.method(PROPS_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(PROPS_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return dbus.Dictionary(self.properties(), signature="sv")

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names its bus name, or only its object path on the caller's connection.
        name, path = (sender, service) if service.startswith("/") else (service, "/StatusNotifierItem")
        self.items.append(name + path)
        with open(self.items_file, "a", encoding="utf-8") as out:
            out.write(f"{name} {path}\n")
        self.StatusNotifierItemRegistered(name + path)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass


def find_entry(layout, label):
    """The id of the entry whose label, without its mnemonic marks, is `label`."""
    entry_id, props, children = layout
    if str(props.get("label", "")).replace("&", "") == label:
        return int(entry_id)
    for child in children:
        found = find_entry(child, label)
        if found is not None:
            return found
    return None


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    watch = sub.add_parser("watch")
    watch.add_argument("--items", required=True)
    sub.add_parser("registered")
    for name in ("tooltip", "activate", "click", "menu"):
        command = sub.add_parser(name)
        command.add_argument("service")
        command.add_argument("path")
        if name == "click":
            command.add_argument("label")
    args = parser.parse_args()

    if args.command == "watch":
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        bus = dbus.SessionBus()
        watcher = Watcher(bus, args.items)
        name = dbus.service.BusName(WATCHER, bus, do_not_queue=True)
        GLib.MainLoop().run()
        del watcher, name
        return 0

    bus = dbus.SessionBus()
    if args.command == "registered":
        watcher = bus.get_object(WATCHER, WATCHER_PATH)
        for entry in watcher.Get(WATCHER, "RegisteredStatusNotifierItems", dbus_interface=PROPS_IFACE):
            # "<bus name>/<path>", or a bare bus name for the default path.
            slash = str(entry).find("/")
            print(f"{entry[:slash]} {entry[slash:]}" if slash > 0 else f"{entry} /StatusNotifierItem")
        return 0
    item = bus.get_object(args.service, args.path)
    if args.command == "tooltip":
        _icon, _pixmaps, title, text = item.Get(ITEM_IFACE, "ToolTip", dbus_interface=PROPS_IFACE)
        print(title)
        print(text)
    elif args.command == "activate":
        item.Activate(dbus.Int32(0), dbus.Int32(0), dbus_interface=ITEM_IFACE)
    elif args.command == "menu":
        menu_path = item.Get(ITEM_IFACE, "Menu", dbus_interface=PROPS_IFACE)
        menu = bus.get_object(args.service, menu_path)
        menu.AboutToShow(dbus.Int32(0), dbus_interface=MENU_IFACE)
        _revision, layout = menu.GetLayout(dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"),
                                           dbus_interface=MENU_IFACE)
        for _entry_id, props, _children in layout[2]:
            print(str(props.get("label", "--")).replace("&", ""))
    else:
        menu_path = item.Get(ITEM_IFACE, "Menu", dbus_interface=PROPS_IFACE)
        menu = bus.get_object(args.service, menu_path)
        menu.AboutToShow(dbus.Int32(0), dbus_interface=MENU_IFACE)
        _revision, layout = menu.GetLayout(dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"),
                                           dbus_interface=MENU_IFACE)
        entry = find_entry(layout, args.label)
        if entry is None:
            print(f"no entry {args.label!r} in the menu", file=sys.stderr)
            return 1
        menu.Event(dbus.Int32(entry), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                   dbus_interface=MENU_IFACE)
    return 0


if __name__ == "__main__":
    sys.exit(main())
