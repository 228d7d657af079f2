# shellcheck shell=bash
# Shared steps of the end-to-end tests: the real program in a scratch folder under Xvfb.
# Sourced; expects DISPLAY (tests/support/isolated.sh --env xvfb) and VENTRASK_BINARY. Every wait
# polls for what it waits for, with a bound; none sleeps for a fixed time.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A copy of the program in a folder of its own, as a user would have it; its settings file and
# log go beside it. Sets app_dir and settings (the settings file's path) for the test.
e2e_install_copy() {
  app_dir=$(mktemp -d "${VENTRASK_SCRATCH:-/tmp}/app.XXXXXX")
  cp "$VENTRASK_BINARY" "$app_dir/ventrask"
  # Its modules go with it: the program loads them from its own folder.
  cp "$(dirname "$VENTRASK_BINARY")"/ventrask-*.so "$app_dir/"
  # shellcheck disable=SC2034  # for the test that sources this file
  settings="$app_dir/ventrask.json"
}

# Starts the copy and waits until its main window has the keyboard. Sets app_pid and window.
# A command that e2e_start runs the program with (such as setpriv and its options); none by default.
e2e_launcher=()

# Starts the copy and waits for its main window.
e2e_start() {
  "${e2e_launcher[@]}" "$app_dir/ventrask" >"$app_dir/stdout" 2>&1 &
  app_pid=$!
  window=$(e2e_find_window '^Ventrask$') || fail "no main window"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  e2e_wait_active "$window" || fail "the main window does not get the keyboard"
}

# The program's shown window whose title matches the regular expression $1 (xdotool's own
# --name match also looks at other properties); waits up to 10 s.
e2e_find_window() {
  local id
  for _ in $(seq 100); do
    # --all: a window must match every condition (xdotool's default is any of them).
    for id in $(xdotool search --all --onlyvisible --pid "$app_pid" --name . 2>/dev/null); do
      if xdotool getwindowname "$id" 2>/dev/null | grep -Eq "$1"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Waits until the window $1 has the keyboard (is the active window); fails after 15 s (on two
# busy cores a window can take more than 5 s to be activated).
e2e_wait_active() {
  for _ in $(seq 150); do
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until a menu of the program is open (a shown window of a menu type); fails after 5 s.
e2e_wait_menu() {
  local id
  for _ in $(seq 50); do
    for id in $(xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null); do
      xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_[A-Z]*_MENU' &&
        return 0
    done
    sleep 0.1
  done
  return 1
}

# Opens Configuration > Settings from the keyboard and waits until the dialog has the keyboard
# (its secret edit first). Sets dialog to the dialog's window.
e2e_open_settings() { e2e_open_menu_dialog alt+c '^Settings'; }

# Opens the dialog of the menu $1 (its only entry) by keyboard and waits for its window, whose
# title matches $2; sets $dialog.
e2e_open_menu_dialog() {
  xdotool key --clearmodifiers "$1"
  e2e_wait_menu || fail "the menu $1 does not open"
  xdotool key --clearmodifiers Return
  dialog=$(e2e_find_window "$2") || fail "no window $2"
  e2e_wait_active "$dialog" || fail "the window $2 does not get the keyboard"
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

# Saves the window $1 with its window manager's frame as the PNG file $2.
e2e_screenshot() {
  local x y w h left right top bottom
  # For the picture only, not a wait of a test: the next refresh tick (300 ms) writes the status
  # line, and the window manager draws its frame.
  sleep 1
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x=" $4}
    /Absolute upper-left Y/{print "y=" $4} /Width:/{print "w=" $2} /Height:/{print "h=" $2}')"
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
    +repage "$2"
}

# The code as oathtool computes it for the secret $1 now.
e2e_reference_code() { printf '%s' "$1" | oathtool --totp -b -; }

e2e_clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Waits up to 5 s until the clipboard holds oathtool's code for the secret $1 of a moment since
# the call: a copy that comes late may come in the next 30 s step.
e2e_wait_clipboard_code() {
  local first got
  first=$(e2e_reference_code "$1")
  for _ in $(seq 50); do
    got=$(e2e_clipboard)
    [[ "$got" == "$first" || "$got" == "$(e2e_reference_code "$1")" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until the clipboard holds $1 or, when $2 is given, $2; fails after 5 s.
e2e_wait_clipboard() {
  local got
  for _ in $(seq 50); do
    got=$(e2e_clipboard)
    [[ "$got" == "$1" || ( -n "${2:-}" && "$got" == "$2" ) ]] && return 0
    sleep 0.1
  done
  return 1
}

# The clipboard's targets (MIME types and X formats), one a line, as another program sees them;
# waits up to 5 s for an owner.
e2e_clipboard_targets() {
  local targets
  for _ in $(seq 50); do
    targets=$(xclip -o -selection clipboard -t TARGETS 2>/dev/null) && [[ -n "$targets" ]] && {
      echo "$targets"
      return 0
    }
    sleep 0.1
  done
  return 1
}

# Generates and copies by keyboard (focus starts on "Generate OTP now"; Tab order: generate, code
# field, copy), reads the clipboard from another process and compares with oathtool; retries once
# when a step boundary fell in between.
e2e_generate_copy_compare() {
  local secret=$1 expected got
  for attempt in 1 2; do
    expected=$(e2e_reference_code "$secret")
    xdotool key --window "$window" --clearmodifiers space Tab Tab space
    # The code of the step that started during the keys is right too.
    e2e_wait_clipboard "$expected" "$(e2e_reference_code "$secret")" && return 0
    got=$(e2e_clipboard)
    echo "attempt $attempt: clipboard '$got', oathtool '$expected'" >&2
    # Back to the generate button for the next attempt.
    xdotool key --window "$window" --clearmodifiers shift+Tab shift+Tab
  done
  fail "clipboard '$got' is not oathtool's '$expected'"
}

e2e_exit_through_menu() {
  xdotool key --window "$window" --clearmodifiers alt+f
  e2e_wait_menu || fail "the File menu does not open"
  xdotool key --clearmodifiers x
  e2e_wait_exit || fail "exit code $?"
}

# The programs a test starts besides the copy it ends itself; e2e_end_started, run at the test's
# end (trap e2e_end_started EXIT), ends them.
e2e_started=()
e2e_end_started() { kill "${e2e_started[@]}" 2>/dev/null || true; }

# Another program's window (xmessage), which gets the keyboard; sets other_window.
e2e_other_program() {
  xmessage -name other "another program" &
  e2e_started+=($!)
  other_window=""
  for _ in $(seq 100); do
    other_window=$(xdotool search --onlyvisible --classname '^other$' 2>/dev/null | head -n1) || true
    [[ -n "$other_window" ]] && break
    sleep 0.1
  done
  [[ -n "$other_window" ]] || fail "xmessage shows no window"
  xdotool windowactivate --sync "$other_window" 2>/dev/null || xdotool windowfocus --sync "$other_window"
  e2e_wait_active "$other_window" || fail "xmessage does not get the keyboard"
}

# Runs the command $4... with standard output to the file $2 and standard error to $3 (the same
# file may be given twice), waits up to 10 s for it to end and prints its exit status; fails when
# it maps a window meanwhile or does not end. $1 names it in the failure. Call it in $(...).
e2e_run_windowless() {
  local what=$1 out=$2 err=$3 pid
  shift 3
  if [[ "$out" == "$err" ]]; then
    "$@" >"$out" 2>&1 &
  else
    "$@" >"$out" 2>"$err" &
  fi
  pid=$!
  for _ in $(seq 100); do
    if xdotool search --all --onlyvisible --pid "$pid" --name . >/dev/null 2>&1; then
      kill "$pid" 2>/dev/null || true
      fail "$what opened a window"
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && echo 0 || echo $?
      return 0
    fi
    sleep 0.1
  done
  kill "$pid"
  fail "$what did not end"
}
