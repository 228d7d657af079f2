#!/usr/bin/env bash
# The real program as a native Wayland client (weston, headless, no X display): its main window
# becomes a desktop window, an xdg_toplevel that the compositor shows on its output. Read from
# the client's own protocol log (WAYLAND_DEBUG), which names every request and event.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[[ "${QT_QPA_PLATFORM:-}" == wayland && -n "${WAYLAND_DISPLAY:-}" ]] ||
  fail "the runner starts a compositor (isolated.sh --env wayland)"
e2e_install_copy
# The daily start: a secret and the automatic refresh, so the first window shows a code.
cat >"$settings" <<'JSON'
{ "Totp": { "Password": "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP", "RefreshAutomatically": true,
            "StorePasswordInFile": true } }
JSON

log="$app_dir/wayland.log"
WAYLAND_DEBUG=1 "$app_dir/ventrask" >"$app_dir/stdout" 2>"$log" &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true' EXIT

# The toplevel's surface, once the window asked for one titled as the program, and whether the
# compositor then put that surface on an output (the event wl_surface.enter, sent to the client).
mapped() {
  local surface toplevel
  surface=$(sed -n 's/.*get_xdg_surface(new id \(xdg_surface@[0-9]*\), \(wl_surface@[0-9]*\)).*/\1 \2/p' "$log" |
    head -n 1)
  [[ -n "$surface" ]] || return 1
  read -r xdg_surface wl_surface <<<"$surface"
  toplevel=$(sed -n "s/.*${xdg_surface}\.get_toplevel(new id \(xdg_toplevel@[0-9]*\)).*/\1/p" "$log" |
    head -n 1)
  [[ -n "$toplevel" ]] || return 1
  grep -qF "${toplevel}.set_title(\"Ventrask\")" "$log" || return 1
  grep -v -- '->' "$log" | grep -qF "${wl_surface}.enter(wl_output@"
}

shown=0
for _ in $(seq 200); do
  if mapped; then
    shown=1
    break
  fi
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if ((!shown)); then
  grep -v '^\[' "$log" >&2 || true
  fail "no xdg_toplevel titled Ventrask shown by the compositor"
fi
if grep -q 'shell integration' "$log"; then
  fail "Qt's Wayland plugin reports: $(grep 'shell integration' "$log")"
fi
# What the plugin folders are set aside for while the forms are built still holds: no
# image-format plugin was loaded on the way to the window.
if grep -q '/imageformats/' "/proc/$app_pid/maps"; then
  fail "image-format plugins loaded at start: $(grep -o '[^/]*/imageformats/[^ ]*' "/proc/$app_pid/maps" | sort -u)"
fi
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
trap - EXIT
echo "Wayland end-to-end: ok"
