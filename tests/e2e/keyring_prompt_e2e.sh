#!/usr/bin/env bash
# The real program with a locked keyring: the window comes up at once whatever the unlock prompt
# does, and the stored secret is kept. The Secret Service is a stand-in on the test's bus.
#   unlock   the user unlocks: the stored secret is opened and its codes are shown
#   never    the prompt is never answered: the program stays usable and closes as usual
#   vanish   the service leaves the bus while its prompt is open: the log says so
# and the unlock once more with Qt's event loop running without GLib.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

standin="$(dirname "$0")/../support/secret_service_standin.py"
secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ
key_id=0123456789abcdef0123456789abcdef
key=AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dw=
sealed=ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7pu9VqtAByoYjoleVSABFW+et52921rCd4DE633AfH5+8x00luO5rcH3ekMyOIzQk
# The secret sealed with the key: as the key with an id names it, and in the first format, whose
# key has no id.
with_id="ventrask-protected:2:ss:$key_id:$sealed"
first_format="ventrask-protected:1:ss:$sealed"

service_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}

# Waits up to 10 s until the stand-in was called with $1 (such as Prompt.Prompt).
wait_for_call() {
  for _ in $(seq 100); do
    grep -qx "$1" "$calls" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The program's log, complete once it has ended, holds a line matching $1.
logged() {
  grep -q "$1" "$app_dir/ventrask.log" || fail "$prompt: the log lacks \"$1\": $(cat "$app_dir/ventrask.log")"
}

# run_case <prompt> <stored value> <key id>
run_case() {
  local prompt=$1 stored=$2 id=$3 started shown
  e2e_install_copy
  cat >"$settings" <<JSON
{ "Logging": { "LogToFile": true },
  "Totp": { "Password": "$stored", "StorePasswordInFile": true } }
JSON
  calls="$app_dir/calls"
  /usr/bin/python3 "$standin" --prompt "$prompt" --item "$id=$key" --calls "$calls" &
  service_pid=$!
  for _ in $(seq 100); do service_owned && break; sleep 0.1; done
  service_owned || fail "$prompt: the stand-in does not take the Secret Service name"

  started=$(date +%s%N)
  e2e_start
  shown=$(date +%s%N)
  echo "$prompt: window up and active $(((shown - started) / 1000000)) ms after the start"

  wait_for_call Prompt.Prompt || fail "$prompt: no unlock prompt"
  case "$prompt" in
    unlock)
      # The key is read once the keyring is open; the secret is then in use.
      wait_for_call Item.GetSecret || fail "unlock: the key is never read"
      e2e_generate_copy_compare "$secret"
      ;;
    vanish)
      for _ in $(seq 100); do service_owned || break; sleep 0.1; done
      ;;
  esac
  e2e_exit_through_menu
  grep -q "\"Password\" : \"$stored\"" "$settings" || fail "$prompt: the stored secret was not kept"
  logged "asking for the keyring to be unlocked"
  case "$prompt" in
    unlock) logged "the stored secret was opened .* and is used from now on" ;;
    vanish) logged "left the session bus.*kept in the file unchanged" ;;
  esac
  kill "$service_pid" 2>/dev/null || true
  wait "$service_pid" 2>/dev/null || true
  for _ in $(seq 100); do service_owned || break; sleep 0.1; done
}

trap 'kill "${app_pid:-}" "${service_pid:-}" 2>/dev/null || true' EXIT
run_case unlock "$with_id" "$key_id"
run_case never "$first_format" ""
run_case vanish "$with_id" "$key_id"
# Qt's event loop without GLib's dispatcher (QT_NO_GLIB): the program dispatches GLib's events.
e2e_launcher=(env QT_NO_GLIB=1)
run_case unlock "$with_id" "$key_id"
echo "keyring prompt end-to-end: ok"
