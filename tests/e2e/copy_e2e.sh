#!/usr/bin/env bash
# `ventrask --copy`: beside a running program it has that one copy its code (another process
# reads oathtool's code from the clipboard), exits 0 at once and raises no window, while another
# program's window keeps the keyboard; a program with no code to copy has its copy say why (exit
# 1, the reason on standard error, the warning box in the program for a secret that is not
# base32); with nothing running, the program starts out of sight and copies there.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

secret=JBSWY3DPEHPK3PXP
trap e2e_end_started EXIT

# A copy of the program whose settings hold the password $1.
install_with_password() {
  e2e_install_copy
  printf '{ "Totp": { "Password": "%s" } }\n' "$1" >"$settings"
  chmod 600 "$settings"
}

# Runs `ventrask --copy` of the copy in $app_dir; sets copy_status, and copy_err to its standard
# error. Fails when it maps a window or runs over 10 s.
run_copy() {
  copy_status=$(e2e_run_windowless --copy "$app_dir/copy.out" "$app_dir/copy.err" \
    "$app_dir/ventrask" --copy)
  copy_err=$(cat "$app_dir/copy.err")
  [[ ! -s "$app_dir/copy.out" ]] || fail "--copy wrote to standard output: $(cat "$app_dir/copy.out")"
}

# Beside a running program.
install_with_password "$secret"
e2e_start
e2e_started+=("$app_pid")
running_window=$window
e2e_other_program
for attempt in 1 2; do
  expected=$(e2e_reference_code "$secret")
  run_copy
  [[ "$copy_status" == 0 ]] || fail "--copy ended with $copy_status: $copy_err"
  [[ -z "$copy_err" ]] || fail "--copy wrote to standard error: $copy_err"
  e2e_wait_clipboard "$expected" "$(e2e_reference_code "$secret")" && break
  ((attempt == 1)) || fail "clipboard '$(e2e_clipboard)', oathtool '$expected'"
done
[[ "$(xdotool getactivewindow)" == "$other_window" ]] || fail "the keyboard left the other program"
# The same mark for clipboard managers as the button's copy.
e2e_clipboard_targets | grep -qx 'x-kde-passwordManagerHint' ||
  fail "the copied code is not marked for clipboard managers"
[[ "$(xdotool getactivewindow)" != "$running_window" ]] || fail "the window was raised"

# No code: the reason comes back, from a program with no secret and from one whose secret is not
# base32 (which also shows its warning box, as its Copy does).
for row in "empty||No password set - open settings!" "bad|NOT-BASE32!|Failed to decode password as base32."; do
  IFS='|' read -r name password reason <<<"$row"
  install_with_password "$password"
  e2e_start
  e2e_started+=("$app_pid")
  run_copy
  [[ "$copy_status" == 1 ]] || fail "$name: --copy ended with $copy_status"
  [[ "$copy_err" == "ventrask: no code was copied: $reason" ]] || fail "$name: stderr '$copy_err'"
  if [[ "$name" == bad ]]; then
    box=""
    for _ in $(seq 100); do
      for id in $(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Ventrask$' 2>/dev/null); do
        [[ "$id" != "$window" ]] && box=$id
      done
      [[ -n "$box" ]] && break
      sleep 0.1
    done
    [[ -n "$box" ]] || fail "the running program shows no warning box"
  fi
done

# Nothing running: the program starts, copies, and keeps the clipboard; no window on the screen.
install_with_password "$secret"
expected=$(e2e_reference_code "$secret")
"$app_dir/ventrask" --copy >"$app_dir/stdout" 2>&1 &
app_pid=$!
e2e_started+=("$app_pid")
e2e_wait_clipboard "$expected" "$(e2e_reference_code "$secret")" ||
  fail "clipboard '$(e2e_clipboard)', oathtool '$expected': $(cat "$app_dir/stdout")"
kill -0 "$app_pid" || fail "the program did not stay to own the clipboard"
if xdotool search --all --onlyvisible --pid "$app_pid" --name . >/dev/null 2>&1; then
  fail "a window came on the screen"
fi

# Nothing running, and the stored secret's keyring locked (a stand-in Secret Service whose prompt
# the user answers by unlocking): the copy waits for the unlock and copies the opened secret's
# code. The secret sealed with the stand-in's key (as in keyring_prompt_e2e.sh).
locked_secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ
key_id=0123456789abcdef0123456789abcdef
key=AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dw=
sealed=ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7pu9VqtAByoYjoleVSABFW+et52921rCd4DE633AfH5+8x00luO5rcH3ekMyOIzQk
e2e_install_copy
printf '{ "Totp": { "Password": "ventrask-protected:2:ss:%s:%s", "StorePasswordInFile": true } }\n' \
  "$key_id" "$sealed" >"$settings"
chmod 600 "$settings"
/usr/bin/python3 "$(dirname "$0")/../support/secret_service_standin.py" --prompt unlock \
  --item "$key_id=$key" --calls "$app_dir/calls" &
e2e_started+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
    grep -q 'boolean true' && break
  sleep 0.1
done
"$app_dir/ventrask" --copy >"$app_dir/stdout" 2>&1 &
app_pid=$!
e2e_started+=("$app_pid")
e2e_wait_clipboard_code "$locked_secret" ||
  fail "locked keyring: clipboard '$(e2e_clipboard)', oathtool '$(e2e_reference_code "$locked_secret")': $(cat "$app_dir/stdout")"
grep -qx Prompt.Prompt "$app_dir/calls" || fail "locked keyring: no unlock prompt"
[[ ! -s "$app_dir/stdout" ]] || fail "locked keyring: the program said: $(cat "$app_dir/stdout")"
echo "copy: ok"
