#!/usr/bin/env bash
# Runs one test program away from the developer's desktop: a throwaway HOME and XDG folders, no
# display of the caller's, and a D-Bus session of its own (with a display and no bus, GLib would
# start a bus, a keyring daemon and an unlock prompt, and libsecret calls would hang).
#
#   isolated.sh [--env plain|keyring|xvfb|wayland[,keyring]] -- program args...
#
#   plain    Qt on the offscreen platform
#   keyring  plain, plus gnome-keyring unlocked with an empty password as the Secret Service
#   xvfb     a real X server (Xvfb) with openbox; DISPLAY is set for the program
#   wayland  a headless Wayland compositor (weston) and no X server; WAYLAND_DISPLAY is set
#   xwayland a Wayland session as users have it: weston with XWayland, and Qt on X11 through it
#            (DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE=wayland are set)
# A display mode joined with ",keyring" (xvfb,keyring) has the Secret Service too.
set -euo pipefail

mode=plain
while (($#)); do
  case "$1" in
    --env) mode=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done

if [[ "${VENTRASK_ISOLATED_INNER:-}" != 1 ]]; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/ventrask-test.XXXXXX")
  # This shell stays (no exec) so that the folder goes once the session and all in it have ended;
  # a signal ends the shell through the same trap.
  trap 'rm -rf "$scratch"' EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/cache" "$scratch/runtime" \
           "$scratch/tmp"
  chmod 700 "$scratch/runtime"
  unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XAUTHORITY SESSION_MANAGER XDG_SESSION_TYPE
  # TMPDIR too: whatever a test makes with mktemp, QTemporaryDir or temp_directory_path goes with
  # the scratch folder.
  export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
         XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp" \
         VENTRASK_SCRATCH="$scratch" VENTRASK_ISOLATED_INNER=1
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
  # A GoogleTest program runs its tests in a random order, so that no test can lean on what
  # another left behind. It prints "Randomizing tests' orders with a seed of N"; run it again with
  # GTEST_RANDOM_SEED=N to replay that order (0 takes a seed from the clock; GTEST_SHUFFLE=0 keeps
  # the written order).
  export GTEST_SHUFFLE="${GTEST_SHUFFLE:-1}" GTEST_RANDOM_SEED="${GTEST_RANDOM_SEED:-0}"
  # dbus-run-session ends the bus when the program exits; the inner part ends what it started.
  status=0
  dbus-run-session -- "$0" --env "$mode" -- "$@" || status=$?
  exit "$status"
fi

IFS=, read -ra parts <<<"$mode"
for part in "${parts[@]}"; do
case "$part" in
  plain) ;;
  keyring)
    # The password creates and unlocks the login keyring of the throwaway HOME (an empty one
    # makes no keyring: the daemon then wants a prompt, which cannot be shown here).
    eval "$(printf 'ventrask-test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
    export GNOME_KEYRING_CONTROL
    # The daemon forks before it takes its bus name; wait for it, a few seconds at most.
    for _ in $(seq 50); do
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q 'boolean true' && break
      sleep 0.1
    done
    ;;
  xvfb)
    fifo="$VENTRASK_SCRATCH/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    # Ended and waited for before the session ends, so that nothing of the display outlives it.
    wm_pid=
    trap 'kill $wm_pid "$xvfb_pid" 2>/dev/null || true; wait $wm_pid "$xvfb_pid" 2>/dev/null || true' EXIT
    read -r -t 20 display_number <"$fifo"
    export DISPLAY=":$display_number"
    unset QT_QPA_PLATFORM
    export QT_QPA_PLATFORM=xcb
    # The server answers before the window manager starts: openbox gives up for good on a display
    # it cannot open.
    for _ in $(seq 200); do
      xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && break
      sleep 0.1
    done
    # The tests of stacking and focus mean nothing on a bare X server: wait until the window
    # manager has taken the screen (seconds on two busy cores), start it again if it died on the
    # way, and stop with its own words if it never does.
    wm_log="$VENTRASK_SCRATCH/openbox.log"
    wm_up=0
    for _ in 1 2 3; do
      openbox >"$wm_log" 2>&1 &
      wm_pid=$!
      for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { wm_up=1; break; }
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
      done
      ((wm_up)) && break
      kill "$wm_pid" 2>/dev/null || true
      wait "$wm_pid" 2>/dev/null || true
    done
    if ((!wm_up)); then
      echo "isolated.sh: the window manager did not start:" >&2
      cat "$wm_log" >&2
      exit 1
    fi
    ;;
  wayland)
    # A headless Wayland compositor and no X display: Qt draws through its Wayland plugin.
    socket=wayland-ventrask
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1280 \
      --height=1024 >"$VENTRASK_SCRATCH/weston.log" 2>&1 &
    weston_pid=$!
    # weston ends the helper clients it started (shell, keyboard) when it ends.
    trap 'kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
      [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && break
      sleep 0.1
    done
    if [[ ! -S "$XDG_RUNTIME_DIR/$socket" ]]; then
      echo "isolated.sh: weston did not start:" >&2
      cat "$VENTRASK_SCRATCH/weston.log" >&2
      exit 1
    fi
    export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland
    ;;
  xwayland)
    socket=wayland-ventrask
    log="$VENTRASK_SCRATCH/weston.log"
    # Made here: the background job opens it only once it runs, and the first look below may
    # come before that.
    : >"$log"
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1280 \
      --height=1024 --xwayland >"$log" 2>&1 &
    weston_pid=$!
    x_number=
    # weston leaves its X socket behind when no X client ever came: it goes with weston, but only
    # while the lock still names this weston.
    # shellcheck disable=SC2317  # run by the trap
    end_weston() {
      kill "$weston_pid" 2>/dev/null || true
      wait "$weston_pid" 2>/dev/null || true
      local lock="/tmp/.X$x_number-lock"
      if [[ -n "$x_number" && -f "$lock" && "$(tr -d ' \n' <"$lock")" == "$weston_pid" ]]; then
        rm -f "/tmp/.X11-unix/X$x_number" "$lock"
      fi
    }
    trap end_weston EXIT
    for _ in $(seq 100); do
      x_number=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$log")
      [[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$x_number" ]] && break
      sleep 0.1
    done
    if [[ ! -S "$XDG_RUNTIME_DIR/$socket" || -z "$x_number" ]]; then
      echo "isolated.sh: weston with XWayland did not start:" >&2
      cat "$log" >&2
      exit 1
    fi
    export DISPLAY=":$x_number" WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland \
      QT_QPA_PLATFORM=xcb
    # XWayland starts at its first client: this one, so that it is up before the test and weston
    # takes its socket away at the end.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && break
      sleep 0.1
    done
    ;;
  *) echo "isolated.sh: unknown mode $part" >&2; exit 2 ;;
esac
done

if [[ "${parts[0]}" == xvfb || "${parts[0]}" == wayland || "${parts[0]}" == xwayland ]]; then
  "$@"
else
  exec "$@"
fi
