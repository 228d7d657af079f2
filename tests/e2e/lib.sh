# Shared steps of the end-to-end tests: the real program in a scratch folder under Xvfb.
# Sourced; expects DISPLAY (tests/support/isolated.sh --env xvfb) and VENTRASK_BINARY.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A copy of the program in a folder of its own, as a user would have it; its settings file and
# log go beside it.
e2e_install_copy() {
  app_dir=$(mktemp -d "${VENTRASK_SCRATCH:-/tmp}/app.XXXXXX")
  cp "$VENTRASK_BINARY" "$app_dir/ventrask"
  settings="$app_dir/ventrask.json"
}

e2e_start() {
  "$app_dir/ventrask" >"$app_dir/stdout" 2>&1 &
  app_pid=$!
  window=$(e2e_find_window '^Ventrask$') || fail "no main window"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  e2e_wait_active "$window" || fail "the main window does not get the keyboard"
  sleep 0.2
}

# The program's shown window whose title matches the regular expression $1 (xdotool's own
# --name match also looks at other properties); waits up to 10 s.
e2e_find_window() {
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$app_pid" --name . 2>/dev/null); do
      if xdotool getwindowname "$id" 2>/dev/null | grep -Eq "$1"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Waits until the window $1 has the keyboard (is the active window); fails after 5 s.
e2e_wait_active() {
  for _ in $(seq 50); do
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until the window $1 is unmapped or gone; fails after 5 s.
e2e_wait_unmapped() {
  local state
  for _ in $(seq 50); do
    state=$(xwininfo -id "$1" 2>/dev/null | grep 'Map State' || echo gone)
    [[ "$state" == *IsViewable* ]] || return 0
    sleep 0.1
  done
  return 1
}

# Waits for the program to end by itself; fails after 10 s.
e2e_wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid"; return $?; }
    sleep 0.1
  done
  kill "$app_pid"
  fail "the program did not end"
}

# The code as oathtool computes it for the secret $1 now.
e2e_reference_code() { printf '%s' "$1" | oathtool --totp -b -; }

e2e_clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Generates and copies by keyboard (focus starts on "Generate OTP now"; Tab order: generate, code
# field, copy), reads the clipboard from another process and compares with oathtool; retries once
# when a step boundary fell in between.
e2e_generate_copy_compare() {
  local secret=$1 expected got
  for attempt in 1 2; do
    expected=$(e2e_reference_code "$secret")
    xdotool key --window "$window" --clearmodifiers space
    sleep 0.3
    xdotool key --window "$window" --clearmodifiers Tab Tab space
    sleep 0.5
    got=$(e2e_clipboard)
    [[ "$got" == "$expected" ]] && return 0
    [[ "$got" == "$(e2e_reference_code "$secret")" ]] && return 0
    echo "attempt $attempt: clipboard '$got', oathtool '$expected'" >&2
    # Back to the generate button for the next attempt.
    xdotool key --window "$window" --clearmodifiers shift+Tab shift+Tab
  done
  fail "clipboard '$got' is not oathtool's '$expected'"
}

e2e_exit_through_menu() {
  xdotool key --window "$window" --clearmodifiers alt+f
  sleep 0.4
  xdotool key --clearmodifiers x
  e2e_wait_exit || fail "exit code $?"
}
