#!/usr/bin/env bash
# The running program keeps its memory, which holds the secret, to itself: no core file, and no
# other process of the same user may read its /proc entries or attach to it.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

# As root, CAP_SYS_PTRACE lets any process look into any other. Without it on both sides, only the
# program's dumpable flag decides, as between two processes of an ordinary user.
probe=()
if [[ "$(id -u)" == 0 ]]; then
  probe=(setpriv --bounding-set=-sys_ptrace --inh-caps=-sys_ptrace)
fi

e2e_install_copy
e2e_launcher=("${probe[@]}")
e2e_start

grep -Eq '^Max core file size +0 +0 ' "/proc/$app_pid/limits" ||
  fail "core dumps are on: $(grep 'core file' "/proc/$app_pid/limits")"

# The probe can read a process that did not make itself private...
"${probe[@]}" sleep 30 &
ordinary=$!
trap 'kill "$ordinary" 2>/dev/null || true' EXIT
# Until setpriv has become sleep, the process still holds the capabilities it drops.
for _ in $(seq 50); do
  [[ "$(cat "/proc/$ordinary/comm" 2>/dev/null)" == sleep ]] && break
  sleep 0.1
done
"${probe[@]}" readlink "/proc/$ordinary/cwd" >/dev/null || fail "the probe cannot read an ordinary process"
# ...and not the program.
if "${probe[@]}" readlink "/proc/$app_pid/cwd" >/dev/null 2>&1; then
  fail "another process of the user can read the program's /proc entries"
fi

e2e_exit_through_menu
echo "process privacy end-to-end: ok"
