"""The program as a screen reader sees it, through the AT-SPI accessibility tree.

    accessibility_tree.py check TITLE    every focusable object of the program has a name and a
                                         role; the program shows a window titled TITLE
    accessibility_tree.py links TITLE    prints the names of the links in the shown window
                                         titled TITLE, one a line
    accessibility_tree.py has ROLE NAME...
                                         the program has a showing object of that role for each
                                         NAME
    accessibility_tree.py focus KEY...   presses the keys (xdotool) and prints the role and name of
                                         each object of the program that gets the focus, one a line
                                         ("menu item 'Exit'"): how a screen reader follows a popup
                                         menu, which is no child of any window in the tree
    accessibility_tree.py press ROLE NAME
                                         performs the first action of the program's object of
                                         that role and name, as a screen reader's user would
    accessibility_tree.py text ROLE NAME print the text of the program's object of that role and
                                         name, as a screen reader reads it out
    accessibility_tree.py focused ROLE NAME
                                         waits until the program's object of that role and name
                                         has the keyboard focus

Exit status 0 when all is well; problems are printed one a line. Waits (with a bound) for the
program to appear on the accessibility bus.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = "ventrask"
# Roles that tell a screen reader's user nothing about what a control is.
NO_ROLE = {pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN}


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == PROGRAM and app.childCount:
                return app
        time.sleep(0.1)
    sys.exit(f"{PROGRAM} is not on the accessibility bus")


def walk(node, path=()):
    path = path + (f"{node.getRoleName()} '{node.name}'",)
    yield node, path
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, path)


def showing_window(app, title):
    for _ in range(100):
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if (window is not None and window.name == title
                    and window.getState().contains(pyatspi.STATE_SHOWING)):
                return window
        time.sleep(0.1)
    return None


def check(title):
    app = program()
    problems = []
    if showing_window(app, title) is None:
        problems.append(f"no window '{title}' shows")
    focusable = 0
    for node, path in walk(app):
        if not node.getState().contains(pyatspi.STATE_FOCUSABLE):
            continue
        focusable += 1
        if not node.name.strip():
            problems.append("no name: " + " / ".join(path))
        if node.getRole() in NO_ROLE:
            problems.append("no role: " + " / ".join(path))
    if not focusable:
        problems.append("nothing focusable at all")
    return problems


def links(title):
    window = showing_window(program(), title)
    if window is None:
        return [f"no window '{title}' shows"]
    for node, _ in walk(window):
        if node.getRole() == pyatspi.ROLE_LINK:
            print(node.name)
    return []


def has(role, names):
    problems = []
    for name in names:
        found = False
        for _ in range(50):
            found = any(node.getRoleName() == role and node.name == name
                        and node.getState().contains(pyatspi.STATE_SHOWING)
                        for node, _ in walk(program()))
            if found:
                break
            time.sleep(0.1)
        if not found:
            problems.append(f"no showing {role} '{name}'")
    return problems


def focus(keys):
    program()  # on the bus before anything is pressed
    seen = []

    def focused(event):
        if event.detail1 and event.host_application.name == PROGRAM:
            seen.append(f"{event.source.getRoleName()} '{event.source.name}'")

    def press_keys():
        for key in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
            time.sleep(0.2)  # one focus change at a time, for the listener to see each
        GLib.timeout_add(1000, lambda: pyatspi.Registry.stop() and False)
        return False

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    GLib.timeout_add(300, press_keys)
    pyatspi.Registry.start()
    for line in seen:
        print(line)
    return [] if seen else ["nothing got the focus"]


def press(role, name):
    for node, path in walk(program()):
        if node.getRoleName() == role and node.name == name:
            action = node.queryAction()
            if action.nActions == 0 or not action.doAction(0):
                return [f"the first action of {role} '{name}' failed"]
            return []
    return [f"no {role} '{name}'"]


def text(role, name):
    for node, _ in walk(program()):
        if node.getRoleName() == role and node.name == name:
            content = node.queryText()
            print(content.getText(0, content.characterCount))
            return []
    return [f"no {role} '{name}'"]


def focused(role, name):
    # Up to 15 s: on two busy cores a window that comes back can take seconds to be given the
    # keyboard again.
    deadline = time.monotonic() + 15
    while True:
        for node, _ in walk(program()):
            if (node.getRoleName() == role and node.name == name
                    and node.getState().contains(pyatspi.STATE_FOCUSED)):
                return []
        if time.monotonic() > deadline:
            return [f"{role} '{name}' does not get the focus"]
        time.sleep(0.1)


def main(argv):
    if len(argv) == 3 and argv[1] == "check":
        problems = check(argv[2])
    elif len(argv) == 3 and argv[1] == "links":
        problems = links(argv[2])
    elif len(argv) >= 3 and argv[1] == "focus":
        problems = focus(argv[2:])
    elif len(argv) >= 4 and argv[1] == "has":
        problems = has(argv[2], argv[3:])
    elif len(argv) == 4 and argv[1] == "press":
        problems = press(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "text":
        problems = text(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "focused":
        problems = focused(argv[2], argv[3])
    else:
        sys.exit(__doc__)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
