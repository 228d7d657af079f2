#!/usr/bin/env bash
# Start-up to the first mapped window (median of 10), peak RSS after 3 s, and CPU used while idle
# for 10 s, for the program and for a bare Qt window, in one run. Needs an X display without a
# window manager (so the program's own window is the first one mapped):
#   tests/support/isolated.sh --env plain -- bench/startup/measure.sh build/default
set -euo pipefail
build=${1:-build/default}
build=$(cd "$build" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null' EXIT

if [[ -z "${DISPLAY:-}" ]]; then
  mkfifo "$tmp/fd"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/fd" >/dev/null 2>&1 &
  xvfb=$!
  read -r n <"$tmp/fd"
  export DISPLAY=":$n"
fi
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$tmp}

cp "$build/app/ventrask" "$tmp/ventrask"

# The started program is not this shell's child, so `wait` cannot tell when it has gone; the next
# start must not find the last one still holding the program's bus name (it would hand over to it
# and show no window of its own).
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do
    [[ -e "/proc/$1" ]] || return 0
    sleep 0.05
  done
  kill -9 "$1" 2>/dev/null || true
}

measure() {
  local name=$1 times=() pid
  shift
  for _ in $(seq 10); do
    read -r ms pid < <("$build/bench/startup/time_to_map" "$@")
    times+=("$ms")
    stop "$pid"
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (a[5]+a[6])/2}')
  read -r _ pid < <("$build/bench/startup/time_to_map" "$@")
  sleep 3
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  # Nanoseconds on the CPU, summed over the process's threads: finer than clock ticks.
  cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {print s}'; }
  c0=$(cpu_ns)
  sleep 10
  c1=$(cpu_ns)
  stop "$pid"
  cpu=$(awk -v d=$((c1 - c0)) 'BEGIN {printf "%.4f", 100 * d / 10e9}')
  printf '%-16s %10s %12s %12s\n' "$name" "$median" "$((rss / 1024))" "$cpu"
}

printf '%-16s %10s %12s %12s\n' program "start ms" "peak RSS MB" "idle CPU %"
measure ventrask "$tmp/ventrask"
measure bare_qt_window "$build/bench/startup/bare_qt_window"
measure bare_with_text "$build/bench/startup/bare_qt_window" --text
