#!/usr/bin/env bash
# Screenshots of the three pages of the settings dialog on a real X server with a window manager:
#   tests/settingsdialog/screenshots.sh <build dir> [<output dir, default docs>]
# writes settings-totp.png, settings-general.png and settings-logging.png.
set -euo pipefail

if [[ "${VENTRASK_ISOLATED_INNER:-}" != 1 ]]; then
  here=$(cd "$(dirname "$0")" && pwd)
  build=$(cd "$1" && pwd)
  out=$(mkdir -p "${2:-docs}" && cd "${2:-docs}" && pwd)
  exec "$here/../support/isolated.sh" --env xvfb -- "$here/screenshots.sh" "$build" "$out"
fi

preview="$1/tests/settingsdialog/settingsdialog_preview"
out=$2
names=(totp general logging)
# The TOTP page as it is after a QR code was read.
extra=(--qr "otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example")
for page in 0 1 2; do
  "$preview" "$page" "${extra[@]}" &
  extra=()
  pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Settings$' 2>/dev/null | head -1) || true
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  [[ -n "$window" ]] || { echo "no dialog on page $page" >&2; kill "$pid"; exit 1; }
  sleep 1  # let the window manager draw its frame
  read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4}
    /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
    +repage "$out/settings-${names[$page]}.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
