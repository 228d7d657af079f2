#!/usr/bin/env bash
# The secret set through the settings dialog of the real program, kept across runs in protected
# form: type it, tick "store", Apply, generate and copy (checked against oathtool), exit; start
# again and get the same codes without typing it.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ
e2e_install_copy
[[ ! -e "$settings" ]] || fail "a settings file before the first run"

e2e_start
e2e_open_settings
# The secret edit has the keyboard; then the store box, "Scan QR code", then Apply.
xdotool type --delay 15 "$secret"
xdotool key --clearmodifiers Tab space Tab Tab space
e2e_wait_unmapped "$dialog" || fail "the dialog did not close on Apply"
e2e_wait_active "$window" || fail "the main window does not get the keyboard back"
e2e_generate_copy_compare "$secret"
e2e_exit_through_menu

[[ -f "$settings" ]] || fail "no settings file after the close"
if grep -q "$secret" "$settings"; then fail "the secret is in the file in the clear"; fi
grep -q '"Password" : "ventrask-protected:' "$settings" || fail "the secret is not stored protected"
grep -q '"StorePasswordInFile" : true' "$settings" || fail "the store switch is not saved"

# Second run: the stored secret is opened again and gives oathtool's codes.
e2e_start
e2e_generate_copy_compare "$secret"
e2e_exit_through_menu
if grep -q "$secret" "$settings"; then fail "the secret is in the file in the clear"; fi
echo "settings end-to-end: ok"
