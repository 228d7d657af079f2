#!/usr/bin/env bash
# The real program's command line with no display at all: --help and --version answer and exit 0,
# anything else ends with one line on standard error and status 1 (not Qt's abort).
# Expects VENTRASK_BINARY and VENTRASK_RELEASE (the release, the first three numbers of the
# project version).
set -euo pipefail

failures=0
out=$(mktemp -d "${VENTRASK_SCRATCH:-${TMPDIR:-/tmp}}/cmdline.XXXXXX")
trap 'rm -rf "$out"' EXIT

# name | QT_QPA_PLATFORM ("-" for unset) | arguments | status | a line of stdout (grep -E; none:
# stdout stays empty)
rows=(
  "help|-|--help|0|^Usage: .*ventrask \[options\]"
  "help_lists_version|-|-h|0|^ +-v, --version"
  "version|-|--version|0|^ventrask ${VENTRASK_RELEASE//./\\.}$"
  "short_version|-|-v|0|^ventrask ${VENTRASK_RELEASE//./\\.}$"
  "help_among_other_arguments|-|--bogus file.txt --help|0|^Usage:"
  "help_with_x11_chosen|xcb|--help|0|^Usage:"
  "no_display|-||1|"
  "no_display_other_arguments|-|--bogus file.txt|1|"
  "no_display_x11_chosen|xcb||1|"
  "no_display_wayland_first|wayland;xcb||1|"
)
for row in "${rows[@]}"; do
  IFS='|' read -r name platform args status pattern <<<"$row"
  read -ra argv <<<"$args"
  env_args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  [[ "$platform" == - ]] || env_args+=("QT_QPA_PLATFORM=$platform")
  got=0
  env "${env_args[@]}" "$VENTRASK_BINARY" "${argv[@]}" >"$out/stdout" 2>"$out/stderr" || got=$?
  problem=""
  if ((got != status)); then
    problem="status $got, wanted $status"
  elif [[ -z "$pattern" && -s "$out/stdout" ]]; then
    problem="standard output is not empty"
  elif [[ -n "$pattern" ]] && ! grep -Eq "$pattern" "$out/stdout"; then
    problem="no line of standard output matches '$pattern'"
  elif ((status == 0)) && [[ -s "$out/stderr" ]]; then
    problem="standard error is not empty"
  elif ((status != 0)) && { [[ "$(wc -l <"$out/stderr")" != 1 ]] || ! grep -q DISPLAY "$out/stderr"; }; then
    problem="standard error is not one line naming DISPLAY"
  fi
  if [[ -n "$problem" ]]; then
    echo "FAIL $name: $problem" >&2
    sed 's/^/  stdout: /' "$out/stdout" >&2
    sed 's/^/  stderr: /' "$out/stderr" >&2
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "command line: ok"
