#!/usr/bin/env bash
# The tray icon of the real program, as a panel sees it: a StatusNotifierItem host (a stand-in
# watcher on the test's own session bus) reads the item's tool tip and triggers "Copy OTP to
# clipboard" from its menu (com.canonical.dbusmenu); minimising hides the window to the tray,
# "Show Ventrask", a click on the icon and a second start bring it back, and Exit ends the program
# as File > Exit does; --minimized starts straight into the tray.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

tray() { /usr/bin/python3 "$(dirname "$0")/../support/status_notifier_standin.py" "$@"; }

watcher_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null |
    grep -q 'boolean true'
}

window_viewable() { xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; }

# Waits up to 10 s until the window is viewable ($1 = yes) or not (no).
wait_viewable() {
  for _ in $(seq 100); do
    if window_viewable; then [[ $1 == yes ]] && return 0; else [[ $1 == no ]] && return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s until the program has put the window into the tray: hidden, not only minimised
# (the window manager keeps a minimised window in its client list, not a hidden one). A click that
# comes before would find the window half-way, minimised by the window manager but still shown.
wait_in_tray() {
  local id
  id=$(printf '0x%x' "$window")
  for _ in $(seq 100); do
    xprop -root _NET_CLIENT_LIST | grep -qw -- "$id" || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s until the tool tip's second line matches the regular expression $1.
wait_tooltip() {
  local line
  for _ in $(seq 100); do
    line=$(tray tooltip "$item_service" "$item_path" | sed -n 2p)
    [[ "$line" =~ ^$1$ ]] && return 0
    sleep 0.1
  done
  echo "tool tip: $(tray tooltip "$item_service" "$item_path" | tr '\n' '|')" >&2
  return 1
}

secret=JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP
e2e_install_copy
cat >"$settings" <<JSON
{ "frmMain": { "TrayIcon": true },
  "Logging": { "LogToFile": true },
  "Totp": { "Password": "$secret", "StorePasswordInFile": true } }
JSON

items="$app_dir/items"
tray watch --items "$items" &
watcher_pid=$!
trap 'kill "$watcher_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do watcher_owned && break; sleep 0.1; done
watcher_owned || fail "the stand-in does not take the watcher's name"

e2e_start
for _ in $(seq 100); do [[ -s "$items" ]] && break; sleep 0.1; done
[[ -s "$items" ]] || fail "no tray item registered with the watcher"
read -r item_service item_path <"$items"

# sed reads the whole answer: head would leave at the first line, and the stand-in, still
# writing the second, would fail with a broken pipe (pipefail makes that the test's failure).
title=$(tray tooltip "$item_service" "$item_path" | sed -n 1p)
[[ "$title" == Ventrask ]] || fail "the tool tip's title is '$title'"

# The menu's copy, with no code on show yet, gives the current code and shows it in the tool tip.
for attempt in 1 2; do
  expected=$(e2e_reference_code "$secret")
  tray click "$item_service" "$item_path" "Copy OTP to clipboard" || fail "no copy entry"
  e2e_wait_clipboard "$expected" "$(e2e_reference_code "$secret")" && break
  [[ $attempt == 2 ]] && fail "clipboard '$(e2e_clipboard)' is not oathtool's '$expected'"
done
copied=$(e2e_clipboard)
wait_tooltip "$copied - OTP valid for [0-9]+ second\(s\)" || fail "the tool tip lacks the code"
hint=$(xclip -o -selection clipboard -t x-kde-passwordManagerHint)
[[ "$hint" == secret ]] || fail "the menu's copy is not marked as a secret"

# Minimised, the window goes to the tray; the menu's "Show Ventrask" brings it back.
xdotool windowminimize "$window"
wait_viewable no || fail "the minimised window stays on the screen"
wait_in_tray || fail "the minimised window does not go to the tray"
kill -0 "$app_pid" || fail "the program ended when minimised"
tray click "$item_service" "$item_path" "Show Ventrask"
wait_viewable yes || fail "Show Ventrask does not show the window"
e2e_wait_active "$window" || fail "the shown window does not get the keyboard"

# A click on the icon minimises the active window, and a second one brings it back.
tray activate "$item_service" "$item_path"
wait_viewable no || fail "a click on the icon does not put the active window away"
wait_in_tray || fail "a click on the icon does not put the window into the tray"
tray activate "$item_service" "$item_path"
wait_viewable yes || fail "a click on the icon does not show the window"

tray click "$item_service" "$item_path" "Exit"
e2e_wait_exit || fail "exit code $?"
grep -q '"TrayIcon" : true' "$settings" || fail "the settings lost the tray option: $(cat "$settings")"
starts=$(grep -c "Application started" "$app_dir/ventrask.log" || true)
# The start and the two showings from the tray ("Show Ventrask", the click on the icon).
((starts == 3)) || fail "$starts starts logged, not 3 (a showing from the tray is one): $(cat "$app_dir/ventrask.log")"

# Started as the session's autostart entry starts it: straight into the tray, no window shown.
: >"$items"
"$app_dir/ventrask" --minimized >"$app_dir/stdout" 2>&1 &
app_pid=$!
for _ in $(seq 100); do [[ -s "$items" ]] && break; sleep 0.1; done
[[ -s "$items" ]] || fail "--minimized: no tray item"
read -r item_service item_path <"$items"
# The first showing has run (it logs the start) and put the window into the tray.
for _ in $(seq 100); do
  (($(grep -c "Application started" "$app_dir/ventrask.log" || true) == 4)) && break
  sleep 0.1
done
shown() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Ventrask$' >/dev/null 2>&1; }
for _ in $(seq 50); do shown || break; sleep 0.1; done
if shown; then fail "--minimized with the tray icon shows a window"; fi
# A second start, whatever its arguments, brings the window out of the tray to the front.
"$app_dir/ventrask" --minimized >"$app_dir/second.out" 2>&1 ||
  fail "the second start failed: $(cat "$app_dir/second.out")"
window=$(e2e_find_window '^Ventrask$') || fail "--minimized: a second start shows no window"
e2e_wait_active "$window" || fail "--minimized: the shown window does not get the keyboard"
xdotool key --clearmodifiers ctrl+q
e2e_wait_exit || fail "Ctrl+Q: exit code $?"
echo "tray end-to-end: ok"
