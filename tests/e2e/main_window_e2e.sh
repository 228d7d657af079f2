#!/usr/bin/env bash
# The real program under a real X server: copy with nothing on show, generate, copy (read back by
# another process), exit through the menu, and check what the settings file holds afterwards.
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
# Copy with nothing on show copies the current code, made for the press.
for attempt in 1 2; do
  expected=$(e2e_reference_code "$secret")
  xdotool key --window "$window" --clearmodifiers Tab Tab space
  e2e_wait_clipboard "$expected" "$(e2e_reference_code "$secret")" && break
  [[ $attempt == 2 ]] && fail "Copy on an empty field gave '$(e2e_clipboard)', not oathtool's '$expected'"
  xdotool key --window "$window" --clearmodifiers shift+Tab shift+Tab
done
xdotool key --window "$window" --clearmodifiers shift+Tab shift+Tab

e2e_generate_copy_compare "$secret"
# The code is marked for clipboard managers, which then keep no history of it.
targets=$(e2e_clipboard_targets) || fail "no clipboard after the copy"
grep -qx 'x-kde-passwordManagerHint' <<<"$targets" || fail "no secret mark among: $targets"
grep -qx 'UTF8_STRING' <<<"$targets" || fail "no text among: $targets"
hint=$(xclip -o -selection clipboard -t x-kde-passwordManagerHint)
[[ "$hint" == secret ]] || fail "the mark is '$hint'"
# VENTRASK_SCREENSHOT=<file>: the window with its frame, as docs/main-window.png shows it.
if [[ -n "${VENTRASK_SCREENSHOT:-}" ]]; then
  e2e_screenshot "$window" "$VENTRASK_SCREENSHOT"
fi
e2e_exit_through_menu

grep -q '"AppPositionX"' "$settings" || fail "no window place in the settings file"
if grep -q "$secret" "$settings"; then fail "the secret is in the file in the clear"; fi
grep -q '"Password" : "ventrask-protected:' "$settings" || fail "the secret is not kept protected"
echo "main window end-to-end: ok"
