#!/usr/bin/env bash
# Retakes the README's pictures from the real program under Xvfb with a window manager, as a user
# sees it on its second start: the secret stored (with the key in an unlocked GNOME Keyring),
# "Log to file" on, and a clock the kernel reports as not synchronised (a preloaded stand-in, so
# that the status bar's warning shows on any machine).
#   tests/e2e/screenshots.sh <build dir> [<output dir, default docs>]
# writes main-window.png, log-window.png, about.png and settings-{totp,general,logging}.png.
# Not a test: run it by hand after a change that shows in one of them, look at each picture, and
# commit those that show something new (the code and the build time differ at every run).
set -euo pipefail

if [[ "${VENTRASK_ISOLATED_INNER:-}" != 1 ]]; then
  here=$(cd "$(dirname "$0")" && pwd)
  build=$(cd "${1:?usage: $0 <build dir> [<output dir>]}" && pwd)
  out=$(mkdir -p "${2:-docs}" && cd "${2:-docs}" && pwd)
  exec "$here/../support/isolated.sh" --env xvfb,keyring -- "$here/screenshots.sh" "$build" "$out"
fi

# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
build=$1
out=$2
export VENTRASK_BINARY="$build/app/ventrask"
# The log window's menu entry is hidden; it is opened through the accessibility tree.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tree() { /usr/bin/python3 "$(dirname "$0")/accessibility_tree.py" "$@"; }

e2e_launcher=(env LD_PRELOAD="$build/tests/e2e/libfake_adjtimex.so" VENTRASK_FAKE_CLOCK=unsynchronised)

# The window $1 with its frame as $out/$2, in 256 colours without dithering (the smoothed edges
# of the letters make a few hundred more, which the eye cannot tell apart) and without the dates
# that would make each retake differ.
shot() {
  e2e_screenshot "$1" "$out/$2"
  convert "$out/$2" -strip +dither -colors 256 "PNG8:$out/$2"
}

close_dialog() {
  xdotool key --clearmodifiers Escape
  e2e_wait_unmapped "$dialog" || fail "Esc does not close the window"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  e2e_wait_active "$window" || fail "the main window does not get the keyboard back"
}

e2e_install_copy
cat >"$settings" <<JSON
{ "frmMain": { "AppPositionX": 140, "AppPositionY": 90 },
  "Logging": { "LogToFile": true },
  "Totp": { "Password": "JBSWY3DPEHPK3PXP", "StorePasswordInFile": true } }
JSON
# The first start seals the secret as the close writes the file; the pictures are of the second.
e2e_start
e2e_exit_through_menu
grep -q '"Password" : "ventrask-protected:2:ss:' "$settings" || fail "the secret is not sealed"
: >"$app_dir/ventrask.log"
e2e_start

# "Generate OTP now" has the focus.
xdotool key --window "$window" --clearmodifiers space
shot "$window" main-window.png

# The lines of this start, as the log file has them too.
tree press "menu item" Log || fail "the log window's menu entry"
dialog=$(e2e_find_window '^Log') || fail "no log window"
e2e_wait_active "$dialog" || fail "the log window does not get the keyboard"
shot "$dialog" log-window.png
close_dialog

e2e_open_menu_dialog alt+h '^About'
shot "$dialog" about.png
close_dialog

e2e_open_menu_dialog alt+c '^Settings'
# The General and Logging pages as the keyboard reaches them: Shift+Tab from the secret field to
# the page tabs, then Right.
xdotool key --clearmodifiers shift+Tab Right
shot "$dialog" settings-general.png
xdotool key --clearmodifiers Right
shot "$dialog" settings-logging.png
# The TOTP page as it is after a QR code was read: an address copied, then Scan QR code > From the
# clipboard (back to the TOTP tab, Tab to the secret field and on to the button, Space, the third
# entry).
printf '%s' 'otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example' |
  xclip -selection clipboard 2>/dev/null
xdotool key --clearmodifiers Left Left Tab Tab Tab space
e2e_wait_menu || fail "the Scan QR code menu does not open"
xdotool key --clearmodifiers Down Down Down Return
tree has label "Read from the QR code: Example (alice@example.com)" || fail "the address is not read"
shot "$dialog" settings-totp.png
close_dialog

e2e_exit_through_menu
echo "pictures in $out; the log file of that start:"
cat "$app_dir/ventrask.log"
