#!/usr/bin/env bash
# The secret read from QR codes made by qrencode by the real program: from an image file chosen
# in the file dialog, from a picture on the clipboard put there by another program (xclip), and
# from the screen, where a window of this test shows the code under the settings dialog (which
# must get out of the way), or through the desktop's screenshot portal in a Wayland session; an
# SVG picture on the clipboard is refused. Each time the codes are oathtool's for the code's secret, and neither
# the program's output nor its log holds a secret or an address.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

tree() { /usr/bin/python3 "$(dirname "$0")/accessibility_tree.py" "$@"; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

work=$(mktemp -d "${VENTRASK_SCRATCH:-/tmp}/qr.XXXXXX")
helpers=()
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  local pid
  for pid in "${helpers[@]}" "${app_pid:-}"; do
    [[ -n "$pid" ]] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

# Starts a copy of the program that logs to its file, opens the settings dialog and the "Scan QR
# code" menu from the keyboard (the secret field has the keyboard; Tab, Tab reaches the button).
open_scan_menu() {
  e2e_install_copy
  printf '{ "Logging": { "LogToFile": true } }\n' >"$settings"
  e2e_start
  e2e_open_settings
  xdotool key --clearmodifiers Tab Tab space
  e2e_wait_menu || fail "the Scan QR code menu does not open"
}

# Once the scan is over (the dialog shows the line $2 on where the secret came from) and the
# keyboard is back on "Scan QR code", Tab reaches Apply. Then the main window's codes must be
# oathtool's for $1, and nothing the program wrote may hold $1 or "otpauth". The dialog had the
# keyboard before the scan too, and keys pressed while it is away for a screen capture go to no
# one: the dialog's being active says nothing about the scan being over.
apply_and_compare() {
  tree has label "$2" || fail "the dialog does not show where the secret came from"
  tree focused "push button" "Scan QR code" ||
    fail "the keyboard is not back on Scan QR code after the scan"
  e2e_wait_active "$dialog" || fail "the dialog does not have the keyboard after the scan"
  xdotool key --clearmodifiers Tab space
  e2e_wait_unmapped "$dialog" || fail "the dialog did not close on Apply"
  e2e_wait_active "$window" || fail "the main window does not get the keyboard back"
  e2e_generate_copy_compare "$1"
  e2e_exit_through_menu
  local written
  for written in "$app_dir/stdout" "$app_dir/ventrask.log"; do
    [[ -f "$written" ]] || continue
    if grep -qiE "$1|otpauth" "$written"; then fail "$written holds the secret or the address"; fi
  done
}

# From an image file: the entry's mnemonic is "i"; the file dialog takes a typed path.
qrencode -s 6 -o "$work/file code.png" \
  "otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example"
open_scan_menu
xdotool key --clearmodifiers i
files=$(e2e_find_window '^Open an image with a QR code') || fail "no file dialog"
e2e_wait_active "$files" || fail "the file dialog does not get the keyboard"
xdotool type --delay 10 "$work/file code.png"
xdotool key --clearmodifiers Return
e2e_wait_unmapped "$files" || fail "the file dialog did not close"
apply_and_compare JBSWY3DPEHPK3PXP "Read from the QR code: Example (alice@example.com)"

# From the clipboard: another program offers the picture as image/png.
qrencode -s 6 -o "$work/clipboard.png" "otpauth://totp/Mail:bob?secret=GEZDGNBVGY3TQOJQ"
xclip -selection clipboard -t image/png -i "$work/clipboard.png" &
helpers+=($!)
open_scan_menu
xdotool key --clearmodifiers c
apply_and_compare GEZDGNBVGY3TQOJQ "Read from the QR code: Mail (bob)"

# A picture another program offers only as SVG is none, and what it names is never opened: here
# the picture of a QR code, whose secret Qt's SVG reader would have handed over. The type is the
# one Qt's image readers name it by (image/ and the reader's key), which Qt would decode for the
# clipboard's image object.
printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' \
width='300' height='300'><image width='300' height='300' xlink:href='$work/clipboard.png'/></svg>" \
  >"$work/named.svg"
xclip -selection clipboard -t image/svg -i "$work/named.svg" &
helpers+=($!)
open_scan_menu
xdotool key --clearmodifiers c
tree has label "No QR code was found on the clipboard." || fail "an SVG picture on the clipboard was read"
xdotool key --clearmodifiers Return
e2e_wait_active "$dialog" || fail "the dialog does not get the keyboard back from the box"
xdotool key --clearmodifiers Escape
e2e_wait_unmapped "$dialog" || fail "the dialog did not close on Esc"
e2e_exit_through_menu

# From the screen: a window of the test shows the code where the dialog opens, centred on the
# screen; the dialog hides itself for the capture. Another program's QR code beside it is not an
# authenticator's and is passed over.
qrencode -s 8 -o "$work/screen.png" "otpauth://totp/Screen:carol?secret=KRSXG5CTMVRXEZLU"
read -r width height < <(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')
display -geometry "+$((width / 2 - 120))+$((height / 2 - 120))" -title "qr window" "$work/screen.png" 2>/dev/null &
helpers+=($!)
qrencode -s 4 -o "$work/other.png" "https://example.com/not-a-secret"
display -geometry +10+10 -title "other code" "$work/other.png" 2>/dev/null &
helpers+=($!)
for title in "qr window" "other code"; do
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && break
    sleep 0.1
  done
done
open_scan_menu
# The dialog covers the code while it is open.
read -r dx dy dw dh < <(xwininfo -id "$dialog" | awk '/Absolute upper-left X/{x=$4}
  /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
((dx < width / 2 && dx + dw > width / 2 && dy < height / 2 && dy + dh > height / 2)) ||
  fail "the dialog does not cover the code on the screen"
xdotool key --clearmodifiers s

apply_and_compare KRSXG5CTMVRXEZLU "Read from the QR code: Screen (carol)"

# In a Wayland session the program runs on XWayland (here the X server beside a Wayland
# compositor), whose root window shows none of the desktop's Wayland windows: the desktop's
# screenshot portal takes the picture. Its stand-in answers with another code than the one on the
# X screen, and its file goes once read.
socket=wayland-ventrask-qr
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
helpers+=($!)
qrencode -s 6 -o "$work/portal.png" "otpauth://totp/Portal:dave?secret=MFRGGZDFMZTWQ2LK"
/usr/bin/python3 "$(dirname "$0")/../support/screenshot_portal_standin.py" --answer ok \
  --uri "file://$work/portal.png" --calls "$work/portal.calls" &
helpers+=($!)
for _ in $(seq 100); do
  [[ -S "$XDG_RUNTIME_DIR/$socket" ]] &&
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop 2>/dev/null |
    grep -q 'boolean true' && break
  sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/$socket" ]] || fail "weston did not start: $(cat "$work/weston.log")"
export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM
open_scan_menu
# Only a screenshot written since the scan began is removed.
touch "$work/portal.png"
xdotool key --clearmodifiers s
apply_and_compare MFRGGZDFMZTWQ2LK "Read from the QR code: Portal (dave)"
grep -q "^Screenshot '' .*interactive=0" "$work/portal.calls" || fail "the portal was not asked"
[[ ! -e "$work/portal.png" ]] || fail "the portal's screenshot was left behind"
echo "QR code end-to-end: ok"
