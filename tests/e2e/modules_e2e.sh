#!/usr/bin/env bash
# What the real program loads: neither a first window without a secret nor a code from a secret
# kept in the file maps the QR code reader module or zxing-cpp; the code itself needs no module.
# A module someone else could have planted is refused at the scan.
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

# The program copied alone into a sticky folder everyone can write, where another user put a
# ventrask-qr.so beside it: the first scan of a picture on the clipboard says why the module
# cannot be used, and nothing of that file is mapped.
tree() { /usr/bin/python3 "$(dirname "$0")/accessibility_tree.py" "$@"; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_install_copy
chmod 1777 "$app_dir"
qrencode -s 6 -o "$app_dir/code.png" "otpauth://totp/Mail:bob?secret=GEZDGNBVGY3TQOJQ"
xclip -selection clipboard -t image/png -i "$app_dir/code.png" &
clipboard_pid=$!
trap 'kill "$clipboard_pid" 2>/dev/null || true; wait "$clipboard_pid" 2>/dev/null || true' EXIT
if ((EUID == 0)); then chown 65534:65534 "$app_dir/ventrask-qr.so"; fi
e2e_start
e2e_open_settings
xdotool key --clearmodifiers Tab Tab space
e2e_wait_menu || fail "the Scan QR code menu does not open"
xdotool key --clearmodifiers c
tree has label "QR codes cannot be read: the program's module ventrask-qr.so is not used, as someone \
else could have put it there: other users can write in the folder $app_dir (mode 1777)." ||
  fail "the scan does not say why the module is refused"
loaded=$(mapped "$reader")
[[ -z "$loaded" ]] || fail "a planted module was loaded: $loaded"
xdotool key --clearmodifiers Return
e2e_wait_active "$dialog" || fail "the dialog does not get the keyboard back from the box"
xdotool key --clearmodifiers Escape
e2e_wait_unmapped "$dialog" || fail "the dialog did not close on Esc"
e2e_exit_through_menu
