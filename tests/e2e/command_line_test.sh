#!/usr/bin/env bash
# The real program's command line with no display at all: --help and --version answer and exit 0;
# Qt's own options are left to Qt and the unknown ones are reported, each on a line of standard
# error; --print prints oathtool's code from the settings file, or says why not and exits 1;
# anything that needs a window ends with one line naming DISPLAY and status 1 (not Qt's abort).
# Expects VENTRASK_BINARY and VENTRASK_RELEASE (the release, the first three numbers of the
# project version).
set -euo pipefail

failures=0
out=$(mktemp -d "${VENTRASK_SCRATCH:-${TMPDIR:-/tmp}}/cmdline.XXXXXX")
trap 'rm -rf "$out"' EXIT
# A copy of its own, whose settings file (beside it) each row writes.
mkdir "$out/app"
cp "$VENTRASK_BINARY" "$out/app/ventrask"
cp "$(dirname "$VENTRASK_BINARY")"/ventrask-*.so "$out/app/"
settings="$out/app/ventrask.json"
secret=JBSWY3DPEHPK3PXP

# The settings file of a row: none, a plain secret, a secret that is not base32, no secret, a file
# that is not JSON, a folder in the file's place.
write_settings() {
  rm -rf "$settings"
  case "$1" in
    none) ;;
    secret) printf '{ "Totp": { "Password": "%s" } }\n' "$secret" >"$settings" ;;
    not_base32) printf '{ "Totp": { "Password": "NOT-BASE32!" } }\n' >"$settings" ;;
    empty) printf '{ "Totp": { "Password": "" } }\n' >"$settings" ;;
    not_json) printf '{ "Totp": \n' >"$settings" ;;
    folder) mkdir "$settings" ;;
  esac
  [[ ! -f "$settings" ]] || chmod 600 "$settings"
}

# name | QT_QPA_PLATFORM ("-" for unset) | settings | arguments | status | a line of stdout (grep
# -E; none: stdout stays empty; CODE: oathtool's code alone) | standard error, its lines joined
# by "~" (grep -E over the whole; none: stays empty)
rows=(
  "help|-|none|--help|0|^Usage: .*ventrask \[options\]|"
  "help_lists_version|-|none|-h|0|^ +-v, --version|"
  "help_lists_print|-|none|--help|0|^ +--print +Prints|"
  "version|-|none|--version|0|^ventrask ${VENTRASK_RELEASE//./\\.}$|"
  "short_version|-|none|-v|0|^ventrask ${VENTRASK_RELEASE//./\\.}$|"
  "help_among_other_arguments|-|none|--bogus file.txt --help|0|^Usage:|^Unknown option --bogus, ignored\.$"
  "help_with_x11_chosen|xcb|none|--help|0|^Usage:|"
  "no_display|-|none||1||^[^~]*DISPLAY[^~]*$"
  "no_display_other_arguments|-|none|file.txt|1||^[^~]*DISPLAY[^~]*$"
  "no_display_x11_chosen|xcb|none||1||^[^~]*DISPLAY[^~]*$"
  "no_display_wayland_first|wayland;xcb|none||1||^[^~]*DISPLAY[^~]*$"
  # Qt's options and their values are Qt's: neither read as ours nor reported.
  "qt_reverse_is_not_version|-|none|-reverse|1||^[^~]*DISPLAY[^~]*$"
  "qt_stylesheet_is_not_help|-|none|-stylesheet x.qss|1||^[^~]*DISPLAY[^~]*$"
  "qt_options_two_dashes|-|none|--style fusion --platform xcb -session -h|1||^[^~]*DISPLAY[^~]*$"
  "qt_options_with_equals|-|none|-style=fusion -stylesheet=x.qss -display :9|1||^[^~]*DISPLAY[^~]*$"
  "unknown_reported_in_order|-|none|--minimised -hv -help|1||^Unknown option --minimised, ignored\.~Unknown option -hv, ignored\.~Unknown option -help, ignored\.~[^~]*DISPLAY[^~]*$"
  "words_after_double_dash|-|none|-- --minimised|1||^[^~]*DISPLAY[^~]*$"
  # --print needs no display.
  "print|-|secret|--print|0|CODE|"
  "print_among_qt_options|-|secret|-style fusion --print -reverse|0|CODE|"
  "print_wayland_chosen|wayland|secret|--print|0|CODE|"
  "print_no_settings_file|-|none|--print|1||^ventrask: no secret is stored: there is no settings file .*ventrask\.json$"
  "print_no_secret|-|empty|--print|1||^ventrask: no secret is stored in .*ventrask\.json"
  "print_not_base32|-|not_base32|--print|1||^ventrask: Failed to decode password as base32\.$"
  "print_not_json|-|not_json|--print|1||^ventrask: .*is not valid JSON"
  "print_folder|-|folder|--print|1||^ventrask: .*ventrask\.json"
  # --copy needs a clipboard, and so a display.
  "copy_no_display|-|secret|--copy|1||^[^~]*DISPLAY[^~]*$"
)
for row in "${rows[@]}"; do
  IFS='|' read -r name platform fixture args status pattern errors <<<"$row"
  read -ra argv <<<"$args"
  env_args=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  [[ "$platform" == - ]] || env_args+=("QT_QPA_PLATFORM=$platform")
  write_settings "$fixture"
  got=0
  before=$(printf '%s' "$secret" | oathtool --totp -b -)
  env "${env_args[@]}" "$out/app/ventrask" "${argv[@]}" >"$out/stdout" 2>"$out/stderr" || got=$?
  after=$(printf '%s' "$secret" | oathtool --totp -b -)
  stderr_joined=$(paste -sd '~' "$out/stderr")
  problem=""
  if ((got != status)); then
    problem="status $got, wanted $status"
  elif [[ -z "$pattern" && -s "$out/stdout" ]]; then
    problem="standard output is not empty"
  elif [[ "$pattern" == CODE ]]; then
    code=$(cat "$out/stdout")
    [[ "$code" == "$before" || "$code" == "$after" ]] ||
      problem="printed '$code', oathtool '$before'"
    [[ "$(wc -l <"$out/stdout")" == 1 ]] || problem="standard output is not one line"
  elif [[ -n "$pattern" ]] && ! grep -Eq "$pattern" "$out/stdout"; then
    problem="no line of standard output matches '$pattern'"
  fi
  if [[ -z "$problem" ]]; then
    if [[ -z "$errors" && -s "$out/stderr" ]]; then
      problem="standard error is not empty"
    elif [[ -n "$errors" ]] && ! grep -Eq "$errors" <<<"$stderr_joined"; then
      problem="standard error does not match '$errors'"
    fi
  fi
  # The program writes nothing beside itself but what the row put there.
  if [[ -z "$problem" && "$fixture" == none && -e "$settings" ]]; then
    problem="a settings file was written"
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
