#!/usr/bin/env bash
# One window per settings file: a second start of the same copy opens no window, brings the
# first one's window back to the front and ends with status 0, also when it cannot reach the
# session bus or has no runtime folder (the socket name keeps it out); a copy in another folder
# runs beside it.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

# Runs the copy in $1 again and waits for it to end; prints its exit status. It must not map a
# window while it runs.
second_start() {
  local dir=$1
  shift
  e2e_run_windowless "the second start" "$dir/second.out" "$dir/second.out" env "$@" "$dir/ventrask"
}

e2e_install_copy
first_dir=$app_dir
e2e_start
first_pid=$app_pid
first_window=$window

# Away from the front: the window is minimised, then a second start asks for it.
xdotool windowminimize --sync "$first_window"
status=$(second_start "$first_dir")
[[ "$status" == 0 ]] || fail "the second start ended with $status: $(cat "$first_dir/second.out")"
e2e_wait_active "$first_window" || fail "the running window did not come to the front"
[[ "$(xdotool search --all --onlyvisible --pid "$first_pid" --name '^Ventrask$' | wc -l)" == 1 ]] ||
  fail "the first program shows more than one main window"

# Without the session bus the lock on the settings file keeps a second start out.
status=$(second_start "$first_dir" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent)
[[ "$status" == 0 ]] || fail "the start without a bus ended with $status: $(cat "$first_dir/second.out")"

# Another copy has another settings file and its own window, beside the first.
e2e_install_copy
e2e_start
kill -0 "$first_pid" || fail "the first program ended when the other copy started"
e2e_exit_through_menu

app_pid=$first_pid
window=$first_window
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
e2e_wait_active "$window" || fail "the first window does not get the keyboard back"
e2e_exit_through_menu

# With XDG_RUNTIME_DIR naming a file (Qt makes a missing one itself), the socket name alone
# keeps a second start out, the log says why no lock file is used, and nothing is left beside the
# settings file.
e2e_install_copy
echo '{ "Logging": { "LogToFile": true } }' >"$settings"
runtime_file=$(mktemp "${VENTRASK_SCRATCH:-/tmp}/runtime.XXXXXX")
(
  export XDG_RUNTIME_DIR="$runtime_file"
  e2e_start
  status=$(second_start "$app_dir")
  [[ "$status" == 0 ]] || fail "the start beside it ended with $status: $(cat "$app_dir/second.out")"
  e2e_exit_through_menu
)
rm -f "$runtime_file"
grep -q "^One window per settings file: XDG_RUNTIME_DIR $runtime_file is not a folder" \
  "$app_dir/ventrask.log" || fail "the log does not say why: $(cat "$app_dir/ventrask.log")"
leftover=$(find "$app_dir" -mindepth 1 -maxdepth 1 ! -name ventrask ! -name ventrask.json \
  ! -name ventrask.log ! -name stdout ! -name second.out ! -name 'ventrask-*.so')
[[ -z "$leftover" ]] || fail "left beside the settings file: $leftover"
echo "single window end-to-end: ok"
