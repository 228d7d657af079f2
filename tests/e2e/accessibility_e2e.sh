#!/usr/bin/env bash
# The real program as a screen reader sees it: with the accessibility bridge on, every focusable
# control of the main window, the settings dialog (the "Scan QR code" menu and the secret's eye
# included), the About box and the log window has a name and a role in the AT-SPI tree (read by
# another process, on the test's own accessibility bus); the About box's address is a link there
# that opens the address when pressed.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# Debian's python3 has the AT-SPI bindings, whatever python3 comes first in PATH.
tree() { /usr/bin/python3 "$(dirname "$0")/accessibility_tree.py" "$@"; }

close_dialog() {
  xdotool key --clearmodifiers Escape
  e2e_wait_unmapped "$dialog" || fail "Esc does not close the dialog"
  e2e_wait_active "$window" || fail "the main window does not get the keyboard back"
}

e2e_install_copy
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The desktop's browser, as the program finds it here: it notes the address it is asked to open.
cat >"$app_dir/browser" <<'SH'
#!/bin/sh
printf '%s\n' "$1" >"$(dirname "$0")/opened"
SH
chmod +x "$app_dir/browser"
export BROWSER="$app_dir/browser"
e2e_start
tree check Ventrask || fail "main window"

e2e_open_menu_dialog alt+c '^Settings'
tree check Settings || fail "settings dialog"
tree has "push button" "Scan QR code" "Show the secret" || fail "the secret's controls"
# The "Scan QR code" menu (Tab, Tab from the secret field, then Space): a popup menu is no child
# of a window in the tree; a screen reader follows it by the focus, entry by entry.
xdotool key --clearmodifiers Tab Tab space
e2e_wait_menu || fail "the Scan QR code menu does not open"
entries=$(tree focus Down Down Down) || fail "no entry of the Scan QR code menu gets the focus"
[[ "$entries" == "menu item 'From the screen'"$'\n'"menu item 'From an image file…'"$'\n'"menu item 'From the clipboard'" ]] ||
  fail "the Scan QR code menu's entries as a screen reader hears them: $entries"
xdotool key --clearmodifiers Escape
e2e_wait_active "$dialog" || fail "Esc in the menu does not give the dialog the keyboard back"
close_dialog

e2e_open_menu_dialog alt+h '^About'
tree check About || fail "About box"
link=$(tree links About) || fail "About box"
[[ "$link" == http* ]] || fail "the About box has no link but '$link'"
tree press link "$link" || fail "pressing the link"
for _ in $(seq 50); do
  [[ -s "$app_dir/opened" ]] && break
  sleep 0.1
done
[[ "$(cat "$app_dir/opened" 2>/dev/null)" == "$link" ]] || fail "the link did not open $link"
close_dialog

# The log window's menu entry is hidden; a screen reader can still activate it.
tree press "menu item" Log || fail "the log window's menu entry"
e2e_find_window '^Log' >/dev/null || fail "no log window"
tree check Log || fail "log window"

xdotool windowactivate --sync "$window"
e2e_wait_active "$window" || fail "the main window does not get the keyboard back"
e2e_exit_through_menu
echo "accessibility end-to-end: ok"
