#!/usr/bin/env bash
# The daily path of the real program: with a stored secret and the automatic refresh kept on, the
# code is on show after the start without any input (read by another process through AT-SPI, as
# a screen reader reads it); and after the clock has jumped an hour (libfaketime), Copy gives
# oathtool's code for the new time, not the expired one on show.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

tree() { /usr/bin/python3 "$(dirname "$0")/accessibility_tree.py" "$@"; }

# Waits up to 10 s until the code field shows oathtool's code for the secret $1 at the offset $2,
# or the code $3: the one of the moment the code was made, which a field that does not refresh
# itself keeps when a 30 s step ends during the wait.
wait_field_code() {
  local shown expected
  for _ in $(seq 100); do
    expected=$(reference_at "$1" "$2")
    shown=$(tree text text OTP 2>/dev/null || true)
    [[ "$shown" == "$expected" || ( -n "${3:-}" && "$shown" == "$3" ) ]] && return 0
    sleep 0.1
  done
  echo "the field shows '$shown', oathtool '$expected'" >&2
  return 1
}

# oathtool's code for the secret $1 at the real time plus $2 seconds.
reference_at() { printf '%s' "$1" | oathtool --totp -b --now "@$(($(date +%s) + $2))" -; }

secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_install_copy
cat >"$settings" <<JSON
{ "Totp": { "Password": "$secret", "StorePasswordInFile": true, "RefreshAutomatically": true } }
JSON
e2e_start
wait_field_code "$secret" 0 || fail "no code on show after the start"
e2e_exit_through_menu
grep -q '"RefreshAutomatically" : true' "$settings" || fail "the refresh box was not kept"

# The clock under the program's feet: libfaketime reads the offset from a file at every call.
faketime_lib=$(find /usr/lib -name libfaketime.so.1 -print -quit)
[[ -n "$faketime_lib" ]] || fail "libfaketime is not installed"
offset_file="$app_dir/offset"
echo "+0" >"$offset_file"
cat >"$settings" <<JSON
{ "Totp": { "Password": "$secret", "StorePasswordInFile": true, "RefreshAutomatically": false } }
JSON
# Qt's timers run on the monotonic clock, which stays the machine's.
e2e_launcher=(env LD_PRELOAD="$faketime_lib" FAKETIME_TIMESTAMP_FILE="$offset_file"
  FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1)
e2e_start
# Generate (the focus starts on the button), then let an hour pass at once.
made=$(reference_at "$secret" 0)
xdotool key --window "$window" --clearmodifiers space
wait_field_code "$secret" 0 "$made" || fail "Generate shows no code"
echo "+3600" >"$offset_file"
for attempt in 1 2; do
  expected=$(reference_at "$secret" 3600)
  xdotool key --window "$window" --clearmodifiers ctrl+c
  e2e_wait_clipboard "$expected" "$(reference_at "$secret" 3600)" && break
  [[ $attempt == 2 ]] && fail "Copy after the jump gave '$(e2e_clipboard)', oathtool '$expected'"
done
wait_field_code "$secret" 3600 "$(e2e_clipboard)" || fail "the field does not show the copied code"
e2e_exit_through_menu
echo "daily end-to-end: ok"
