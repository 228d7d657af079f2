#!/usr/bin/env bash
# The tray of a real panel (xfce4-panel with its status tray, a StatusNotifierItem host) that
# starts after the program, as at a login where the autostart entry runs first: the window of a
# --minimized start waits iconic, never on the screen, and goes to the tray when the panel comes;
# the menu's first entry shows oathtool's code; a panel restart brings the icon back. Then the
# copy from the tray menu leaves the clipboard after ClearClipboardAfter, set on the General page,
# and a text another program copied meanwhile stays.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

tray() { /usr/bin/python3 "$(dirname "$0")/../support/status_notifier_standin.py" "$@"; }

panel_pid=
xclip_pid=
# shellcheck disable=SC2329  # called by the trap
end_helpers() {
  [[ -n "$xclip_pid" ]] && kill "$xclip_pid" 2>/dev/null
  if [[ -n "$panel_pid" ]]; then
    kill "$panel_pid" 2>/dev/null
    wait "$panel_pid" 2>/dev/null
  fi
  return 0
}
trap end_helpers EXIT

watcher_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null |
    grep -q 'boolean true'
}

start_panel() {
  # Without GTK's accessibility bridge, which would start a bus of its own for the panel.
  NO_AT_BRIDGE=1 xfce4-panel >>"$app_dir/panel.log" 2>&1 &
  panel_pid=$!
  for _ in $(seq 150); do watcher_owned && return 0; sleep 0.1; done
  fail "the panel's tray did not come up: $(cat "$app_dir/panel.log")"
}

stop_panel() {
  kill "$panel_pid"
  wait "$panel_pid" 2>/dev/null || true
  panel_pid=
  for _ in $(seq 100); do watcher_owned || return 0; sleep 0.1; done
  fail "the panel's watcher stays"
}

# Waits up to 15 s for the program's item in the panel's watcher; sets item_service, item_path.
wait_item() {
  local line
  for _ in $(seq 150); do
    while read -r line; do
      [[ -n "$line" ]] || continue
      read -r item_service item_path <<<"$line"
      tray tooltip "$item_service" "$item_path" 2>/dev/null | grep -q '^Ventrask$' && return 0
    done < <(tray registered 2>/dev/null)
    sleep 0.1
  done
  return 1
}

# The window's WM_STATE as the window manager set it: Normal, Iconic, or none when withdrawn.
wm_state() {
  xprop -id "$window" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'
}

# Waits up to 10 s for the window to be in the tray: withdrawn, and off the window manager's list.
wait_in_tray() {
  local id
  id=$(printf '0x%x' "$window")
  for _ in $(seq 100); do
    if ! xprop -root _NET_CLIENT_LIST | grep -qw -- "$id" && [[ -z "$(wm_state)" ]]; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Any window of the program on the screen?
on_screen() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Ventrask$' >/dev/null 2>&1; }

secret=JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP
e2e_install_copy
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cp "$(dirname "$0")/data/xfce4-panel.xml" "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/"
cat >"$settings" <<JSON
{ "frmMain": { "TrayIcon": true },
  "Logging": { "LogToFile": true },
  "Totp": { "Password": "$secret", "StorePasswordInFile": true, "RefreshAutomatically": true } }
JSON

# The session's autostart entry runs before the panel.
"$app_dir/ventrask" --minimized >"$app_dir/stdout" 2>&1 &
app_pid=$!
for _ in $(seq 100); do
  window=$(xdotool search --all --pid "$app_pid" --name '^Ventrask$' 2>/dev/null | head -1) && break
  sleep 0.1
done
[[ -n "${window:-}" ]] || fail "no main window"
for _ in $(seq 100); do [[ "$(wm_state)" == Iconic ]] && break; sleep 0.1; done
[[ "$(wm_state)" == Iconic ]] || fail "--minimized before the tray: WM_STATE '$(wm_state)', not iconic"
if on_screen; then fail "--minimized before the tray: the window is on the screen"; fi

start_panel
wait_item || fail "the icon does not come with the panel: $(cat "$app_dir/ventrask.log")"
wait_in_tray || fail "the window waiting iconic does not go to the tray"
if on_screen; then fail "the window is on the screen with the tray there"; fi

# The menu's first entry, for trays without tool tips: the code on show and its seconds.
for attempt in 1 2; do
  expected=$(e2e_reference_code "$secret")
  # The whole answer first: head would leave the stand-in writing into a closed pipe.
  menu=$(tray menu "$item_service" "$item_path")
  first=${menu%%$'\n'*}
  [[ "$first" =~ ^([0-9]{6})\ -\ OTP\ valid\ for\ [0-9]+\ second\(s\)$ ]] ||
    fail "the menu's first entry is '$first'"
  [[ "${BASH_REMATCH[1]}" == "$expected" || "${BASH_REMATCH[1]}" == "$(e2e_reference_code "$secret")" ]] &&
    break
  [[ $attempt == 2 ]] && fail "the menu's code ${BASH_REMATCH[1]} is not oathtool's $expected"
done
entries=$(tray menu "$item_service" "$item_path" | sed 1d | tr '\n' '|')
[[ "$entries" == "Copy OTP to clipboard|Show Ventrask|--|Exit|" ]] || fail "menu entries: $entries"

# A panel restart: the window stays within reach meanwhile, and the icon comes back.
stop_panel
for _ in $(seq 100); do [[ "$(wm_state)" == Iconic ]] && break; sleep 0.1; done
[[ "$(wm_state)" == Iconic ]] || fail "with the tray gone the window is '$(wm_state)', not on the task bar"
start_panel
wait_item || fail "the icon does not come back with the panel: $(cat "$app_dir/ventrask.log")"
wait_in_tray || fail "the window does not go back to the tray"

# ClearClipboardAfter on the General page: Ctrl+Tab to the page, Tab to the number of seconds.
tray click "$item_service" "$item_path" "Show Ventrask"
window=$(e2e_find_window '^Ventrask$') || fail "Show Ventrask shows no window"
e2e_wait_active "$window" || fail "the shown window does not get the keyboard"
e2e_open_settings
xdotool key --clearmodifiers ctrl+Tab Tab Tab Tab Tab
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 2
# Apply, by the mouse: the key sequence field after the number takes Tab as a key.
xdotool mousemove --window "$dialog" 264 232 click 1
e2e_wait_unmapped "$dialog" || fail "Apply did not close the dialog"

# The menu's copy goes from the clipboard after 2 s; another program's text copied meanwhile stays.
# The code of the step that began during the copy is right too.
expected=$(e2e_reference_code "$secret")
tray click "$item_service" "$item_path" "Copy OTP to clipboard"
e2e_wait_clipboard "$expected" "$(e2e_reference_code "$secret")" ||
  fail "the menu's copy: '$(e2e_clipboard)', not oathtool's $expected"
for _ in $(seq 100); do [[ -z "$(e2e_clipboard)" ]] && break; sleep 0.1; done
[[ -z "$(e2e_clipboard)" ]] || fail "the code is still on the clipboard"

expected=$(e2e_reference_code "$secret")
tray click "$item_service" "$item_path" "Copy OTP to clipboard"
e2e_wait_clipboard "$expected" "$(e2e_reference_code "$secret")" ||
  fail "the second copy: '$(e2e_clipboard)', not oathtool's $expected"
printf 'the user'"'"'s text' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
xclip_pid=$!
e2e_wait_clipboard "the user's text" || fail "xclip did not take the clipboard"
# Watched past the clearing time (2 s) with a margin: the other program's text stays.
for _ in $(seq 40); do
  [[ "$(e2e_clipboard)" == "the user's text" ]] || fail "another program's copy was cleared"
  sleep 0.1
done

tray click "$item_service" "$item_path" "Exit"
e2e_wait_exit || fail "exit code $?"
grep -q '"ClearClipboardAfter" : 2' "$settings" || fail "the setting is not in the file: $(cat "$settings")"
# One clearing, of the first copy: none for the copy another program's text replaced, at the time
# or at the exit. The log says that the code went, never which.
cleared=$(grep -c "The copied OTP was cleared from the clipboard" "$app_dir/ventrask.log" || true)
((cleared == 1)) || fail "$cleared clearings logged: $(cat "$app_dir/ventrask.log")"
if grep -Eq '[0-9]{6}' "$app_dir/ventrask.log"; then fail "the log holds a code"; fi
echo "tray with a real panel: ok"
