#!/usr/bin/env bash
# The clock warning of the real program: what it logs at start follows what the kernel says
# (adjtimex, asked here by another process), and with adjtimex answered by a preloaded stand-in
# it follows a synchronised and an unsynchronised clock alike.
#   VENTRASK_SCREENSHOT_DIR=<dir>: also saves main-window-synchronised.png and
#   main-window-unsynchronised.png there.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[[ -n "${VENTRASK_FAKE_ADJTIMEX:-}" ]] || fail "VENTRASK_FAKE_ADJTIMEX names no stand-in"
unsynchronised_line='System clock not synchronised: codes may be rejected'

# Runs the program once with the environment given as arguments (for a picture named $1, with a
# code on show), leaves through the menu, and prints the clock's lines of its log.
run_once() {
  e2e_install_copy
  cat >"$settings" <<JSON
{ "frmMain": { "AppPositionX": 140, "AppPositionY": 90 },
  "Logging": { "LogToFile": true },
  "Totp": { "Password": "JBSWY3DPEHPK3PXP" } }
JSON
  local shot=$1
  shift
  # The started program inherits what is exported here, and only for this run.
  (
    for assignment in "$@"; do export "${assignment?}"; done
    e2e_start
    if [[ -n "${VENTRASK_SCREENSHOT_DIR:-}" && -n "$shot" ]]; then
      e2e_generate_copy_compare JBSWY3DPEHPK3PXP
      e2e_screenshot "$window" "$VENTRASK_SCREENSHOT_DIR/$shot"
    fi
    e2e_exit_through_menu
  )
  grep '^System clock' "$app_dir/ventrask.log" || true
}

# The kernel's own answer, from another process: 5 is TIME_ERROR.
kernel_state=$(python3 -c 'import ctypes; b = ctypes.create_string_buffer(512); print(ctypes.CDLL(None).adjtimex(b))')
echo "adjtimex here: $kernel_state"
lines=$(run_once "" VENTRASK_UNUSED=1)
if [[ "$kernel_state" == 5 ]]; then
  [[ "$lines" == "$unsynchronised_line" ]] || fail "unsynchronised kernel, log: '$lines'"
elif [[ "$kernel_state" == -1 ]]; then
  [[ "$lines" == "System clock state unknown"* ]] || fail "adjtimex failed, log: '$lines'"
else
  [[ -z "$lines" ]] || fail "synchronised kernel, log: '$lines'"
fi

lines=$(run_once main-window-synchronised.png LD_PRELOAD="$VENTRASK_FAKE_ADJTIMEX" \
  VENTRASK_FAKE_CLOCK=synchronised)
[[ -z "$lines" ]] || fail "synchronised stand-in, log: '$lines'"
lines=$(run_once main-window-unsynchronised.png LD_PRELOAD="$VENTRASK_FAKE_ADJTIMEX" \
  VENTRASK_FAKE_CLOCK=unsynchronised)
[[ "$lines" == "$unsynchronised_line" ]] || fail "unsynchronised stand-in, log: '$lines'"
echo "clock end-to-end: ok"
