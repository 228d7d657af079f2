#!/usr/bin/env bash
# The real program under a real X server: generate, copy (read back by another process), exit
# through the menu, and check what the settings file holds afterwards.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

secret=JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP
e2e_install_copy
cat >"$settings" <<JSON
{ "frmMain": { "AppPositionX": 140, "AppPositionY": 90 },
  "Totp": { "Password": "$secret", "StorePasswordInFile": true } }
JSON

e2e_start
e2e_generate_copy_compare "$secret"
# VENTRASK_SCREENSHOT=<file>: the window with its frame, as docs/main-window.png shows it.
if [[ -n "${VENTRASK_SCREENSHOT:-}" ]]; then
  e2e_screenshot "$window" "$VENTRASK_SCREENSHOT"
fi
e2e_exit_through_menu

grep -q '"AppPositionX"' "$settings" || fail "no window place in the settings file"
if grep -q "$secret" "$settings"; then fail "the secret is in the file in the clear"; fi
grep -q '"Password" : "ventrask-protected:' "$settings" || fail "the secret is not kept protected"
echo "main window end-to-end: ok"
