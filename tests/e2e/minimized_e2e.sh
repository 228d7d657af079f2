#!/usr/bin/env bash
# --minimized where no tray takes the window (the tray option off, or on with no tray on the
# desktop): the window maps iconic, on the task bar and never on the screen, until a second start
# (or the task bar) brings it back.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

wm_state() { xprop -id "$window" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }

e2e_install_copy
for tray in false true; do
  echo "{ \"frmMain\": { \"TrayIcon\": $tray } }" >"$settings"
  "$app_dir/ventrask" --minimized >"$app_dir/stdout" 2>&1 &
  app_pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --all --pid "$app_pid" --name '^Ventrask$' 2>/dev/null | head -1) && break
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "tray $tray: no main window"
  for _ in $(seq 100); do [[ "$(wm_state)" == Iconic ]] && break; sleep 0.1; done
  [[ "$(wm_state)" == Iconic ]] || fail "tray $tray: WM_STATE is '$(wm_state)', not iconic"
  xwininfo -id "$window" | grep -q IsUnMapped || fail "tray $tray: the window is on the screen"
  # On the task bar: in the window manager's list, marked hidden.
  xprop -root _NET_CLIENT_LIST | grep -qw -- "$(printf '0x%x' "$window")" ||
    fail "tray $tray: the window is not on the task bar"

  "$app_dir/ventrask" >"$app_dir/second.out" 2>&1 || fail "the second start: $(cat "$app_dir/second.out")"
  window=$(e2e_find_window '^Ventrask$') || fail "tray $tray: a second start shows no window"
  [[ "$(wm_state)" == Normal ]] || fail "tray $tray: shown, WM_STATE is '$(wm_state)'"
  e2e_wait_active "$window" || fail "tray $tray: the shown window does not get the keyboard"
  xdotool key --clearmodifiers ctrl+q
  e2e_wait_exit || fail "tray $tray: exit code $?"
done
echo "minimized end-to-end: ok"
