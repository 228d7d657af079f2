#!/usr/bin/python3
"""A Secret Service for tests, on the session bus the test runs in.

It holds one keyring, "login" (the default), with the keys given on the command line, and it
starts locked. Its unlock prompts behave as asked, so a test can see what the program does while
a prompt stays open or while the service goes away:

  secret_service_standin.py --prompt never|vanish|unlock|dismiss [--item ID=BASE64KEY]...
                            [--calls FILE] [--hide-locked]

  never    the prompt never completes, and neither does its dismissal (a daemon that hangs)
  vanish   the service leaves the bus while its prompt is open
  unlock   the prompt completes at once as if the user had typed the password
  dismiss  the prompt completes at once as dismissed
  --item        a key of the program's schema; an empty ID gives a key stored without an id
  --calls       each method called is appended to FILE, one "Interface.Method" a line
  --hide-locked searches report no locked items, as some services do for a locked keyring

Only the plain session algorithm is offered; that is all a test on a private bus needs.
"""

import argparse
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.secrets"
ROOT = "/org/freedesktop/secrets"
COLLECTION = ROOT + "/collection/login"
SERVICE_IFACE = "org.freedesktop.Secret.Service"
COLLECTION_IFACE = "org.freedesktop.Secret.Collection"
ITEM_IFACE = "org.freedesktop.Secret.Item"
PROMPT_IFACE = "org.freedesktop.Secret.Prompt"
PROPS_IFACE = "org.freedesktop.DBus.Properties"
SCHEMA = "org.ventrask.Ventrask.Key"


class IsLocked(dbus.exceptions.DBusException):
    _dbus_error_name = "org.freedesktop.Secret.Error.IsLocked"


class NotSupported(dbus.exceptions.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.NotSupported"


class Exported(dbus.service.Object):
    """An object with properties of one interface."""

    iface = ""

    def __init__(self, state, path):
        super().__init__(state.bus, path)
        self.state = state
        self.path = path

    def properties(self):
        return {}

    @dbus.service.method(PROPS_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        self.state.note("Properties.Get")
        return self.properties()[name]

    @dbus.service.method(PROPS_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        self.state.note("Properties.GetAll")
        found = self.properties() if interface == self.iface else {}
        return dbus.Dictionary(found, signature="sv")

    @dbus.service.method(PROPS_IFACE, in_signature="ssv")
    def Set(self, interface, name, value):
        self.state.note("Properties.Set")


class Item(Exported):
    iface = ITEM_IFACE

    def __init__(self, state, number, attributes, secret):
        super().__init__(state, "%s/%d" % (COLLECTION, number))
        self.attributes = attributes
        self.secret = secret

    def properties(self):
        return {
            "Locked": dbus.Boolean(self.state.locked),
            "Attributes": dbus.Dictionary(self.attributes, signature="ss"),
            "Label": dbus.String("Ventrask settings key"),
            "Created": dbus.UInt64(0),
            "Modified": dbus.UInt64(0),
        }

    def secret_struct(self, session):
        return dbus.Struct((dbus.ObjectPath(session), dbus.ByteArray(b""),
                            dbus.ByteArray(self.secret), dbus.String("text/plain")),
                           signature="oayays")

    @dbus.service.method(ITEM_IFACE, in_signature="o", out_signature="(oayays)")
    def GetSecret(self, session):
        self.state.note("Item.GetSecret")
        if self.state.locked:
            raise IsLocked("the keyring is locked")
        return self.secret_struct(session)


class Collection(Exported):
    iface = COLLECTION_IFACE

    def properties(self):
        return {
            "Items": dbus.Array([i.path for i in self.state.items], signature="o"),
            "Label": dbus.String("Login"),
            "Locked": dbus.Boolean(self.state.locked),
            "Created": dbus.UInt64(0),
            "Modified": dbus.UInt64(0),
        }

    @dbus.service.method(COLLECTION_IFACE, in_signature="a{sv}(oayays)b", out_signature="oo")
    def CreateItem(self, properties, secret, replace):
        self.state.note("Collection.CreateItem")
        if self.state.locked:
            raise IsLocked("the keyring is locked")
        attributes = dict(properties.get(ITEM_IFACE + ".Attributes", {}))
        if replace:
            for item in self.state.items:
                if item.attributes == attributes:
                    item.secret = bytes(secret[2])
                    return (dbus.ObjectPath(item.path), dbus.ObjectPath("/"))
        item = self.state.add_item(attributes, bytes(secret[2]))
        return (dbus.ObjectPath(item.path), dbus.ObjectPath("/"))

    @dbus.service.method(COLLECTION_IFACE, in_signature="a{ss}", out_signature="ao")
    def SearchItems(self, attributes):
        self.state.note("Collection.SearchItems")
        unlocked, locked = self.state.search(attributes)
        return dbus.Array(unlocked + locked, signature="o")


class Prompt(Exported):
    iface = PROMPT_IFACE

    def __init__(self, state, number, objects):
        super().__init__(state, "%s/prompt/%d" % (ROOT, number))
        self.objects = objects

    @dbus.service.signal(PROMPT_IFACE, signature="bv")
    def Completed(self, dismissed, result):
        pass

    def complete(self, dismissed):
        unlocked = [] if dismissed else self.objects
        self.Completed(dismissed, dbus.Array(unlocked, signature="o", variant_level=1))
        return False

    @dbus.service.method(PROMPT_IFACE, in_signature="s")
    def Prompt(self, window_id):
        self.state.note("Prompt.Prompt")
        behaviour = self.state.prompt
        if behaviour == "vanish":
            GLib.timeout_add(100, self.state.loop.quit)
        elif behaviour == "unlock":
            self.state.locked = False
            GLib.idle_add(self.complete, False)
        elif behaviour == "dismiss":
            GLib.idle_add(self.complete, True)

    @dbus.service.method(PROMPT_IFACE)
    def Dismiss(self):
        self.state.note("Prompt.Dismiss")
        if self.state.prompt != "never":
            GLib.idle_add(self.complete, True)


class Service(Exported):
    iface = SERVICE_IFACE

    def properties(self):
        return {"Collections": dbus.Array([COLLECTION], signature="o")}

    @dbus.service.method(SERVICE_IFACE, in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, argument):
        self.state.note("Service.OpenSession")
        if algorithm != "plain":
            raise NotSupported("only plain sessions here")
        self.state.sessions += 1
        return (dbus.String("", variant_level=1),
                dbus.ObjectPath("%s/session/%d" % (ROOT, self.state.sessions)))

    @dbus.service.method(SERVICE_IFACE, in_signature="a{ss}", out_signature="aoao")
    def SearchItems(self, attributes):
        self.state.note("Service.SearchItems")
        unlocked, locked = self.state.search(attributes)
        return (dbus.Array(unlocked, signature="o"), dbus.Array(locked, signature="o"))

    @dbus.service.method(SERVICE_IFACE, in_signature="ao", out_signature="aoo")
    def Unlock(self, objects):
        self.state.note("Service.Unlock")
        if not self.state.locked:
            return (dbus.Array(objects, signature="o"), dbus.ObjectPath("/"))
        self.state.prompts += 1
        prompt = Prompt(self.state, self.state.prompts, list(objects))
        self.state.keep.append(prompt)
        return (dbus.Array([], signature="o"), dbus.ObjectPath(prompt.path))

    @dbus.service.method(SERVICE_IFACE, in_signature="ao", out_signature="aoo")
    def Lock(self, objects):
        self.state.note("Service.Lock")
        self.state.locked = True
        return (dbus.Array(objects, signature="o"), dbus.ObjectPath("/"))

    @dbus.service.method(SERVICE_IFACE, in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, items, session):
        self.state.note("Service.GetSecrets")
        if self.state.locked:
            return dbus.Dictionary({}, signature="o(oayays)")
        found = {i.path: i.secret_struct(session) for i in self.state.items if i.path in items}
        return dbus.Dictionary(found, signature="o(oayays)")

    @dbus.service.method(SERVICE_IFACE, in_signature="s", out_signature="o")
    def ReadAlias(self, name):
        self.state.note("Service.ReadAlias")
        return dbus.ObjectPath(COLLECTION if name == "default" else "/")


class State:
    def __init__(self, args):
        self.bus = dbus.SessionBus()
        self.loop = GLib.MainLoop()
        self.prompt = args.prompt
        self.hide_locked = args.hide_locked
        self.calls = open(args.calls, "a", encoding="utf-8") if args.calls else None
        self.locked = True
        self.items = []
        self.keep = []
        self.sessions = 0
        self.prompts = 0
        self.service = Service(self, ROOT)
        self.collection = Collection(self, COLLECTION)
        for entry in args.item:
            key_id, _, key = entry.partition("=")
            attributes = {"use": "settings-file", "xdg:schema": SCHEMA}
            if key_id:
                attributes["id"] = key_id
            self.add_item(attributes, key.encode())

    def add_item(self, attributes, secret):
        item = Item(self, len(self.items) + 1, attributes, secret)
        self.items.append(item)
        return item

    def search(self, attributes):
        matches = [i.path for i in self.items
                   if all(i.attributes.get(k) == v for k, v in attributes.items())]
        if not self.locked:
            return matches, []
        return [], [] if self.hide_locked else matches

    def note(self, call):
        if self.calls:
            self.calls.write(call + "\n")
            self.calls.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--prompt", choices=["never", "vanish", "unlock", "dismiss"],
                        required=True)
    parser.add_argument("--item", action="append", default=[])
    parser.add_argument("--calls")
    parser.add_argument("--hide-locked", action="store_true")
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    state = State(args)
    # The name last: a client that sees it can use every object at once.
    name = dbus.service.BusName(BUS_NAME, state.bus, do_not_queue=True)
    state.loop.run()
    del name
    return 0


if __name__ == "__main__":
    sys.exit(main())
