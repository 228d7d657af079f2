#!/usr/bin/env bash
# What the real program loads: neither a first window without a secret nor a code from a secret
# kept in the file maps the QR code reader module or zxing-cpp; the code itself needs no module.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# The objects mapped into the running copy whose names match the regular expression $1. The
# program makes itself private, so only a process with CAP_SYS_PTRACE (root) may look.
mapped() {
  local maps
  maps=$(cat "/proc/$app_pid/maps") || fail "cannot read the program's maps (run as root)"
  awk '{print $6}' <<<"$maps" | grep -E "$1" | sort -u || true
}
reader='/(ventrask-qr\.so|libZXing\.so)'

e2e_install_copy
e2e_start
loaded=$(mapped "$reader")
[[ -z "$loaded" ]] || fail "the first window without a secret loaded: $loaded"
e2e_exit_through_menu

secret=JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP
cat >"$settings" <<JSON
{ "Totp": { "Password": "$secret", "StorePasswordInFile": true } }
JSON
e2e_start
e2e_generate_copy_compare "$secret"
loaded=$(mapped "$reader")
[[ -z "$loaded" ]] || fail "a code from a secret in the file loaded: $loaded"
e2e_exit_through_menu
