#!/usr/bin/env bash
# A session bus that does not answer does not keep the window away: with the bus daemon stopped
# (SIGSTOP) and with a socket that accepts and never answers (an abstract one), the window comes
# within the bound of e2e_start, the log says why the bus is not used, and the socket name alone
# still keeps a second start for the same settings file out. The program keeps the silent bus
# from itself alone: the browser it starts from the About box gets the address the user had.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing"
work=$(mktemp -d "${VENTRASK_SCRATCH:-/tmp}/silent-bus.XXXXXX")
daemon_pid="" listener_pid=""
cleanup() {
  # A stopped daemon must be let go on before it can end.
  if [[ -n "$daemon_pid" ]]; then
    kill -CONT "$daemon_pid" 2>/dev/null || true
    kill "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
  fi
  if [[ -n "$listener_pid" ]]; then
    kill "$listener_pid" 2>/dev/null || true
    wait "$listener_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Starts the copy with the bus address $1, checks that its window comes and that a second start
# for the same file ends without one, leaves through the menu and checks the log's line.
run_with_bus() {
  local address=$1 second status=""
  e2e_install_copy
  cat >"$settings" <<JSON
{ "Logging": { "LogToFile": true } }
JSON
  (
    export DBUS_SESSION_BUS_ADDRESS="$address"
    e2e_start
    "$app_dir/ventrask" >"$app_dir/second.out" 2>&1 &
    second=$!
    for _ in $(seq 100); do
      if ! kill -0 "$second" 2>/dev/null; then
        wait "$second" && status=0 || status=$?
        break
      fi
      sleep 0.1
    done
    [[ -n "$status" ]] || { kill "$second"; fail "the second start did not end"; }
    [[ "$status" == 0 ]] || fail "the second start ended with $status"
    grep -q 'already running' "$app_dir/second.out" ||
      fail "the second start says: $(cat "$app_dir/second.out")"
    if grep -q 'brought to the front' "$app_dir/second.out"; then
      fail "the second start claims to have brought a window forward without a bus"
    fi
    # The link of the About box, opened with Return: the dialog opens with the keyboard in the
    # notices, the first Tab goes to OK and the next to the link.
    rm -f "$work/opened"
    e2e_open_menu_dialog alt+h '^About'
    xdotool key --clearmodifiers Tab Tab Return
    for _ in $(seq 100); do
      [[ -e "$work/opened" ]] && break
      sleep 0.1
    done
    [[ -e "$work/opened" ]] || fail "the About box's link started no browser"
    [[ "$(cat "$work/opened")" == "$address" ]] ||
      fail "the browser got the bus address '$(cat "$work/opened")', not the user's '$address'"
    xdotool key --clearmodifiers Escape
    e2e_wait_unmapped "$dialog" || fail "the About box does not close"
    e2e_exit_through_menu
  )
  grep -q '^Running without the session bus: the session bus at .* does not answer' \
    "$app_dir/ventrask.log" || fail "the log does not say why: $(cat "$app_dir/ventrask.log")"
  grep -q 'running without it' "$app_dir/stdout" || fail "standard error does not say why"
}

# The desktop's opener, which writes down the bus address it was started with.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s' "\${DBUS_SESSION_BUS_ADDRESS-unset}" >"$work/opened.part"
mv "$work/opened.part" "$work/opened"
SCRIPT
chmod 755 "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# A bus daemon that has stopped: it accepts connections (the kernel queues them) and says nothing.
mkfifo "$work/address"
dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=3 \
  3>"$work/address" >/dev/null 2>&1 &
daemon_pid=$!
read -r -t 10 address <"$work/address" || fail "the bus daemon did not start"
kill -STOP "$daemon_pid"
run_with_bus "$address"
kill -CONT "$daemon_pid"

# A listener on an abstract socket that takes every connection and never answers.
name="ventrask-silent-$$"
python3 -c '
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind("\0" + sys.argv[1])
server.listen(16)
held = []
while True:
    held.append(server.accept()[0])
' "$name" &
listener_pid=$!
for _ in $(seq 50); do
  grep -q "@$name\$" /proc/net/unix && break
  sleep 0.1
done
run_with_bus "unix:abstract=$name,guid=0123456789abcdef0123456789abcdef"
echo "silent bus end-to-end: ok"
