#!/usr/bin/env bash
# Start-up to the first mapped window (median of 11, the programs taking turns), peak RSS after
# 3 s, and CPU used while idle for 10 s, for the program (on its first start, and with a secret
# and the automatic refresh on) and for a bare Qt window (empty, with the program's fonts, and
# with those and two timers of the program's intervals that do nothing), in one run, with the
# program's ratios to each. For the start with a secret also the time to the code on show (the
# digits drawn in the code field), beside the time a bare window takes to map. The last yardstick is the floor of idle CPU: what waking an idle Qt
# program about five times a second costs on this machine, before any work of the program's own. Needs an X display without a
# window manager (so the program's own window is the first one mapped):
#   tests/support/isolated.sh --env plain -- bench/startup/measure.sh build/default [other]
# A second build tree (another commit's) takes its turns in the same run, as base and base_code,
# so that two builds are compared under the same load: only their ratios mean anything on a
# busy machine.
set -euo pipefail
build=${1:-build/default}
build=$(cd "$build" && pwd)
other=${2:+$(cd "$2" && pwd)}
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

cp "$build/app/ventrask" "$build"/app/ventrask-*.so "$tmp/"
# A second copy as it is used every day: a secret in its settings file and the automatic refresh
# on, so that its first tick makes a code (and loads what a code needs) during the measurement.
mkdir "$tmp/code"
cp "$build/app/ventrask" "$build"/app/ventrask-*.so "$tmp/code/"
settings='{ "Totp": { "Password": "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP", "RefreshAutomatically": true,
            "StorePasswordInFile": true } }'
echo "$settings" >"$tmp/code/ventrask.json"
if [[ -n "$other" ]]; then
  mkdir -p "$tmp/base/code"
  for folder in "$tmp/base" "$tmp/base/code"; do
    cp "$other/app/ventrask" "$other"/app/ventrask-*.so "$folder/"
  done
  echo "$settings" >"$tmp/base/code/ventrask.json"
fi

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

measured=(ventrask ventrask_code)
[[ -n "$other" ]] && measured+=(base base_code)
programs=("${measured[@]}" bare_qt_window bare_with_text bare_with_timers)
command_of() {
  case "$1" in
    ventrask) echo "$tmp/ventrask" ;;
    ventrask_code) echo "$tmp/code/ventrask" ;;
    base) echo "$tmp/base/ventrask" ;;
    base_code) echo "$tmp/base/code/ventrask" ;;
    bare_qt_window) echo "$build/bench/startup/bare_qt_window" ;;
    bare_with_text) echo "$build/bench/startup/bare_qt_window --text" ;;
    bare_with_timers) echo "$build/bench/startup/bare_qt_window --text --timers" ;;
  esac
}

# Start-up: the programs take turns, so that a change in the machine's load in the middle
# of the run reaches all of them alike. ROUNDS (odd, 11 unless set) turns each.
rounds=${ROUNDS:-11}
declare -A times
declare -A codes
for _ in $(seq "$rounds"); do
  for name in "${programs[@]}"; do
    if [[ "$name" == *_code ]]; then
      # shellcheck disable=SC2046  # the command is split into program and argument on purpose
      read -r ms pid code_ms < <("$build/bench/startup/time_to_map" --code $(command_of "$name"))
      codes[$name]+="$code_ms "
    else
      # shellcheck disable=SC2046
      read -r ms pid < <("$build/bench/startup/time_to_map" $(command_of "$name"))
    fi
    times[$name]+="$ms "
    stop "$pid"
  done
done

declare -A start rss cpu
for name in "${programs[@]}"; do
  # shellcheck disable=SC2086  # one number a word
  start[$name]=$(printf '%s\n' ${times[$name]} | sort -n | sed -n "$(((rounds + 1) / 2))p")
  # shellcheck disable=SC2046
  read -r _ pid < <("$build/bench/startup/time_to_map" $(command_of "$name"))
  sleep 3
  rss[$name]=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  # Nanoseconds on the CPU, summed over the process's threads: finer than clock ticks.
  cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {print s}'; }
  c0=$(cpu_ns)
  sleep 10
  c1=$(cpu_ns)
  stop "$pid"
  cpu[$name]=$(awk -v d=$((c1 - c0)) 'BEGIN {printf "%.4f", 100 * d / 10e9}')
done

printf '%-16s %10s %12s %12s\n' program "start ms" "peak RSS MB" "idle CPU %"
for name in "${programs[@]}"; do
  printf '%-16s %10s %12s %12s\n' "$name" "${start[$name]}" "$((rss[$name] / 1024))" "${cpu[$name]}"
done
# The program against each yardstick: start-up and peak RSS as ratios.
for program in "${measured[@]}"; do
  for bare in bare_qt_window bare_with_text; do
    awk -v p="$program" -v n="$bare" -v s="${start[$program]}" -v b="${start[$bare]}" \
      -v r="${rss[$program]}" -v q="${rss[$bare]}" \
      'BEGIN {printf "%-13s / %-16s start %.2f x, peak RSS %.2f x\n", p, n, s / b, r / q}'
  done
  # The same start-up ratio taken in each turn, where the two ran one after the other, and the
  # median of those: a machine whose speed drifts moves it less than the ratio of two medians.
  # shellcheck disable=SC2086  # one number a word
  ratio=$(paste <(printf '%s\n' ${times[$program]}) <(printf '%s\n' ${times[bare_with_text]}) |
    awk '{printf "%.4f\n", $1 / $2}' | sort -n | sed -n "$(((rounds + 1) / 2))p")
  printf '%-13s / %-16s start %.2f x, median of the ratios of the %d turns\n' "$program" \
    bare_with_text "$ratio" "$rounds"
  if [[ "$program" == *_code ]]; then
    # The code on show (-1: none within 5 s, which sorts first and shows as a failure) against
    # a bare window's map, the median of the turns and the median of each turn's ratio.
    # shellcheck disable=SC2086  # one number a word
    code=$(printf '%s\n' ${codes[$program]} | sort -n | sed -n "$(((rounds + 1) / 2))p")
    for bare in bare_qt_window bare_with_text; do
      # shellcheck disable=SC2086
      code_ratio=$(paste <(printf '%s\n' ${codes[$program]}) <(printf '%s\n' ${times[$bare]}) |
        awk '{printf "%.4f\n", $1 / $2}' | sort -n | sed -n "$(((rounds + 1) / 2))p")
      awk -v p="$program" -v n="$bare" -v c="$code" -v b="${start[$bare]}" -v r="$code_ratio" \
        'BEGIN {printf "%-13s / %-16s code on show %s ms, %.2f x its map; median of the ratios %.2f x\n", p, n, c, c / b, r}'
    done
  fi
  # Idle CPU beyond the floor: the program's own work while it waits.
  awk -v p="$program" -v c="${cpu[$program]}" -v f="${cpu[bare_with_timers]}" \
    'BEGIN {printf "%-13s idle CPU %.4f %% above bare_with_timers\n", p, c - f}'
done
# The two builds against each other, turn by turn.
if [[ -n "$other" ]]; then
  for pair in "ventrask base" "ventrask_code base_code"; do
    read -r program base <<<"$pair"
    # shellcheck disable=SC2086  # one number a word
    ratio=$(paste <(printf '%s\n' ${times[$program]}) <(printf '%s\n' ${times[$base]}) |
      awk '{printf "%.4f\n", $1 / $2}' | sort -n | sed -n "$(((rounds + 1) / 2))p")
    awk -v p="$program" -v n="$base" -v s="$ratio" -v r="${rss[$program]}" -v q="${rss[$base]}" \
      'BEGIN {printf "%-13s / %-16s start %.2f x (median of the ratios), peak RSS %.2f x\n", p, n, s, r / q}'
  done
fi
