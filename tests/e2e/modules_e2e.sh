#!/usr/bin/env bash
# What the real program loads: a first window without a secret maps none of the program's modules
# (HMAC, QR code reader, Secret Service) nor their libraries; with a secret kept in the file the
# HMAC module comes for the first code, and the other two still stay away.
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
heavy='/(ventrask-[a-z-]+\.so|libre\.so|libcrypto\.so|libssl\.so|libZXing\.so|libsecret-1\.so|libgio-2\.0\.so)'

e2e_install_copy
e2e_start
loaded=$(mapped "$heavy")
[[ -z "$loaded" ]] || fail "the first window without a secret loaded: $loaded"
e2e_exit_through_menu

secret=JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP
cat >"$settings" <<JSON
{ "Totp": { "Password": "$secret", "StorePasswordInFile": true } }
JSON
e2e_start
e2e_generate_copy_compare "$secret"
[[ -n "$(mapped '/ventrask-hmac\.so$')" ]] || fail "a code was made without the HMAC module mapped"
loaded=$(mapped '/(ventrask-qr\.so|libZXing\.so|ventrask-secret-service\.so|libsecret-1\.so)')
[[ -z "$loaded" ]] || fail "a code from a secret in the file loaded: $loaded"
e2e_exit_through_menu
