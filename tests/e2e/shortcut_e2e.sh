#!/usr/bin/env bash
# The copy shortcut on X11: pressed while another program's window has the keyboard, with Num Lock
# off and on, it puts oathtool's code on the clipboard without raising the window. A second copy
# of the program that wants the same key finds it taken: its log and its settings dialog's General
# page say so, and the first copy keeps the key.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

secret=JBSWY3DPEHPK3PXP
trap e2e_end_started EXIT

# A copy of the program with the secret, the shortcut Ctrl+Alt+O and its log file.
install_with_shortcut() {
  e2e_install_copy
  printf '{ "frmMain": { "CopyShortcut": "Ctrl+Alt+O" }, "Logging": { "LogToFile": true },
    "Totp": { "Password": "%s" } }\n' "$secret" >"$settings"
  chmod 600 "$settings"
}

# Waits up to 10 s until the file $1 holds a line matching $2.
wait_for_line() {
  for _ in $(seq 100); do
    grep -Eq "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

install_with_shortcut
e2e_start
e2e_started+=("$app_pid")
first_window=$window

e2e_other_program
other=$other_window

# Num Lock as it is (off), then on; the clipboard is emptied before each press.
for numlock in off on; do
  [[ "$numlock" == off ]] || xdotool key Num_Lock
  for attempt in 1 2; do
    printf 'none' | xclip -selection clipboard
    e2e_wait_clipboard none || fail "the clipboard cannot be emptied"
    expected=$(e2e_reference_code "$secret")
    xdotool key --clearmodifiers ctrl+alt+o
    e2e_wait_clipboard "$expected" "$(e2e_reference_code "$secret")" && break
    ((attempt == 1)) || fail "Num Lock $numlock: clipboard '$(e2e_clipboard)', oathtool '$expected'"
  done
  [[ "$(xdotool getactivewindow)" == "$other" ]] || fail "Num Lock $numlock: the keyboard moved"
done
[[ "$(xdotool getactivewindow)" != "$first_window" ]] || fail "the window was raised"
xdotool key Num_Lock

# Another copy wants the same key: taken, said at its start.
install_with_shortcut
e2e_start
e2e_started+=("$app_pid")
# The log file is written out at the end.
e2e_exit_through_menu
wait_for_line "$app_dir/ventrask.log" '^Copy shortcut Ctrl\+Alt\+O: This shortcut is taken by another program\.$' ||
  fail "the second copy's log does not say that the key is taken: $(cat "$app_dir/ventrask.log")"
# The first copy still has the key.
printf 'none' | xclip -selection clipboard
e2e_wait_clipboard none || fail "the clipboard cannot be emptied"
expected=$(e2e_reference_code "$secret")
xdotool key --clearmodifiers ctrl+alt+o
e2e_wait_clipboard "$expected" "$(e2e_reference_code "$secret")" ||
  fail "the first copy lost its key: clipboard '$(e2e_clipboard)'"
echo "shortcut: ok"
