#!/usr/bin/env bash
# scripts/install-user as a user runs it, into the throwaway HOME: it refuses while the Debian
# package is installed and then leaves nothing; it installs a stripped release build with the
# package's hardening, one command link, the shared menu entry and the icons; --remove takes all
# of that away again but keeps the settings file; a second --remove says there is nothing left.
# Expects VENTRASK_SOURCE_DIR (the source tree) and VENTRASK_RELEASE; builds in the scratch folder.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

source_dir=$VENTRASK_SOURCE_DIR
prefix="$HOME/.local"
work=$(mktemp -d "${VENTRASK_SCRATCH:-/tmp}/install-user.XXXXXX")
export VENTRASK_USER_BUILD="$work/build"
install_user() { PREFIX="$prefix" "$source_dir/scripts/install-user" "$@"; }

# The package is installed: a stand-in dpkg-query says so.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
case " $* " in *" ventrask "*) printf 'install ok installed'; exit 0 ;; esac
exec /usr/bin/dpkg-query "$@"
EOF
chmod +x "$work/bin/dpkg-query"
status=0
PATH="$work/bin:$PATH" install_user >"$work/out" 2>"$work/err" || status=$?
((status == 1)) || fail "with the package installed: status $status, wanted 1"
grep -q 'the Debian package ventrask is installed' "$work/err" ||
  fail "the refusal does not name the package: $(cat "$work/err")"
[[ ! -e "$prefix" && ! -e "$VENTRASK_USER_BUILD" ]] || fail "the refusal built or installed something"

# A real installation.
install_user >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "install-user failed"; }
exe="$prefix/lib/ventrask/ventrask"
[[ -x "$exe" && ! -L "$exe" ]] || fail "no program at $exe"
[[ "$(readlink "$prefix/bin/ventrask")" == "$exe" ]] || fail "$prefix/bin/ventrask is no link to $exe"
[[ "$("$prefix/bin/ventrask" --version)" == "ventrask $VENTRASK_RELEASE" ]] ||
  fail "--version through the command: $("$prefix/bin/ventrask" --version)"
# A release build as the package's: stripped, no debugging sections, bound at load time,
# read-only relocations, stack protector.
# (Each reading is taken whole first: grep -q ending a pipe early would fail it under pipefail.)
sections=$(readelf -SW "$exe")
! grep -qE '\.(symtab|debug_info)' <<<"$sections" || fail "the program is not stripped"
grep -qE 'FLAGS.*\bNOW\b|BIND_NOW' <<<"$(readelf -dW "$exe")" || fail "the program is not linked with -z now"
grep -q GNU_RELRO <<<"$(readelf -lW "$exe")" || fail "the program has no RELRO segment"
grep -q __stack_chk_fail <<<"$(readelf -W --dyn-syms "$exe")" || fail "the program has no stack protector"
grep -q FileVersion <<<"$(readelf --string-dump=.ventrask_version "$exe" 2>/dev/null)" ||
  fail "the program lost its version record"
# Its module beside it, built as it is, and named by its full path: no run path, which the
# loader would search.
exe_dynamic=$(readelf -dW "$exe")
! grep -qE 'RPATH|RUNPATH' <<<"$exe_dynamic" ||
  fail "the program has a run path: $(grep -E 'RPATH|RUNPATH' <<<"$exe_dynamic")"
module="$prefix/lib/ventrask/ventrask-qr.so"
[[ -f "$module" ]] || fail "no module ventrask-qr.so beside the program"
grep -qE 'FLAGS.*\bNOW\b|BIND_NOW' <<<"$(readelf -dW "$module")" ||
  fail "the module ventrask-qr.so is not linked with -z now"
build=$(readelf -n "$module" | sed -n 's/.*Build ID: //p')
[[ -n "$build" ]] || fail "the installed module lost its build id"
grep -qF "$build" <<<"$(strings "$exe")" || fail "the program expects another build of ventrask-qr.so"

entry="$prefix/share/applications/ventrask.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
grep -qxF "Exec=$exe" "$entry" || fail "the menu entry does not start $exe: $(grep '^Exec=' "$entry")"
grep -q '^Keywords=.*TOTP' "$entry" || fail "the menu entry has no keywords"
grep -qx 'Icon=ventrask' "$entry" || fail "the menu entry names another icon"
for size in 16 32 48 128; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/ventrask.png"
  [[ "$(identify -format '%wx%h' "$png" 2>/dev/null)" == "${size}x${size}" ]] ||
    fail "no ${size}x${size} icon at $png"
done

# --remove: everything installed goes, the settings file stays with its folder.
printf '{}\n' >"$prefix/lib/ventrask/ventrask.json"
install_user --remove >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "--remove failed"; }
left=$(find "$prefix" \( -type f -o -type l \) -printf '%P\n')
[[ "$left" == lib/ventrask/ventrask.json ]] || fail "--remove left: $left"
grep -q "^Kept: $prefix/lib/ventrask, which still holds ventrask.json" "$work/out" ||
  fail "--remove does not say what it kept: $(cat "$work/out")"
status=0
install_user --remove >"$work/out" 2>&1 || status=$?
((status == 1)) || fail "a second --remove: status $status, wanted 1"
grep -q 'no installation to remove' "$work/out" || fail "a second --remove says: $(cat "$work/out")"
echo "install-user: ok"
