#!/usr/bin/env bash
# With both an X display and a Wayland compositor (as in a Wayland session with XWayland) and no
# platform chosen, the program runs on X11, where its window can keep its place and stay on top.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

socket=wayland-ventrask-e2e
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  >"$VENTRASK_SCRATCH/weston-e2e.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && break
  sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/$socket" ]] || fail "weston did not start: $(cat "$VENTRASK_SCRATCH/weston-e2e.log")"

export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM
e2e_install_copy
e2e_start  # finds the main window on the X display, or fails
e2e_exit_through_menu
echo "X11 preferred end-to-end: ok"
