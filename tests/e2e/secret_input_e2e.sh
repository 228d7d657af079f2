#!/usr/bin/env bash
# Secrets typed into the settings dialog of the real program as services show them: in groups,
# and as an otpauth:// address; the codes are compared with oathtool's for the plain secret. An
# address for other codes is refused in a box, and the dialog stays open with nothing applied.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# Starts a copy of the program whose settings file holds the secret $1 (none when empty), opens
# the settings dialog from the menu, replaces the secret field's text by $2 and presses Apply
# (the field has the keyboard; three Tabs reach Apply past the store box and "Scan QR code").
# Sets dialog.
start_and_apply() {
  e2e_install_copy
  if [[ -n "$1" ]]; then
    printf '{ "Totp": { "Password": "%s", "StorePasswordInFile": true } }\n' "$1" >"$settings"
  fi
  e2e_start
  e2e_open_settings
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 10 "$2"
  xdotool key --clearmodifiers Tab Tab Tab space
}

# After Apply: the dialog closes, the main window's codes are oathtool's for the secret $1.
expect_codes_of() {
  e2e_wait_unmapped "$dialog" || fail "the dialog did not close on Apply"
  e2e_wait_active "$window" || fail "the main window does not get the keyboard back"
  e2e_generate_copy_compare "$1"
  e2e_exit_through_menu
}

start_and_apply "" "jbsw y3dp EHPK 3PXP"
expect_codes_of JBSWY3DPEHPK3PXP

start_and_apply "" "otpauth://totp/ACME%20Co:john@example.org?secret=GEZD%20GNBV%20GY3TQOJQ&issuer=ACME&algorithm=sha1&digits=6&period=30"
expect_codes_of GEZDGNBVGY3TQOJQ

start_and_apply GEZDGNBVGY3TQOJQ "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&algorithm=SHA256"
# The warning box is a window of its own over the dialog, which stays open under it.
box=
for _ in $(seq 50); do
  box=$(xdotool getactivewindow 2>/dev/null) || true
  [[ -n "$box" && "$box" != "$dialog" && "$box" != "$window" ]] && break
  box=
  sleep 0.1
done
[[ -n "$box" ]] || fail "no warning box for an address for SHA256 codes"
xdotool key --clearmodifiers Return
e2e_wait_unmapped "$box" || fail "the warning box did not close"
e2e_wait_active "$dialog" || fail "the dialog is not open after the warning"
xdotool key --clearmodifiers Escape
# Nothing was applied: the codes are still those of the stored secret.
expect_codes_of GEZDGNBVGY3TQOJQ
echo "secret input end-to-end: ok"
