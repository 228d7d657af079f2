#!/usr/bin/env bash
# The built Debian package: lintian reports no error, the menu entry and the AppStream data pass
# their validators, the package holds what a system package of this program must, and the
# program extracted from it runs under Xvfb with its settings in the user's folders.
# Expects VENTRASK_DEB, VENTRASK_APP_ID, VENTRASK_RELEASE (0.0.1), VENTRASK_FILE_VERSION (0.0.1.0),
# VENTRASK_RELEASE_DATE (yyyy-mm-dd), VENTRASK_LICENCES and an X display.
set -euo pipefail
. "$(dirname "$0")/../e2e/lib.sh"

deb=$VENTRASK_DEB
id=$VENTRASK_APP_ID
[[ -f "$deb" ]] || fail "no package $deb (scripts/package builds it)"
work=$(mktemp -d "${VENTRASK_SCRATCH:-/tmp}/package.XXXXXX")

# lintian: errors fail; what it still says is shown in the test's output.
lintian --fail-on error --tag-display-limit 0 "$deb" 2>/dev/null | tee "$work/lintian" ||
  fail "lintian reports errors"

# Dependencies come from the linked libraries; the Wayland plugin is recommended.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libsodium23 libsecret-1-0 libjsoncpp25 libelf1 libzxing2 qt6-qpa-plugins; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-wayland* ]] || fail "qt6-wayland is not recommended"

root="$work/root"
dpkg-deb -x "$deb" "$root"
# The runner removes the scratch folder; a user who is not root can only once the rights are back.
trap 'chmod -R u+w "$root" 2>/dev/null || true' EXIT
share="$root/usr/share"
for f in "usr/bin/ventrask" "usr/share/applications/$id.desktop" \
         "usr/share/metainfo/$id.metainfo.xml" "usr/share/icons/hicolor/scalable/apps/$id.svg" \
         "usr/share/man/man1/ventrask.1.gz" "usr/share/doc/ventrask/copyright"; do
  [[ -f "$root/$f" && ! -L "$root/$f" ]] || fail "the package lacks the file /$f"
done
[[ -x "$root/usr/bin/ventrask" ]] || fail "/usr/bin/ventrask is not executable"
# The module in the package's private library folder, which the program names by its full path
# (it has no run path, which the loader would search), as the very build the program expects.
modules="usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/ventrask"
[[ -f "$root/$modules/ventrask-qr.so" ]] || fail "the package lacks the module /$modules/ventrask-qr.so"
module_files=$(find "$root/$modules" -mindepth 1 -printf '%f ')
[[ "$module_files" == "ventrask-qr.so " ]] || fail "/$modules holds more than the QR module: $module_files"
program_dynamic=$(readelf -dW "$root/usr/bin/ventrask")
! grep -qE 'RPATH|RUNPATH' <<<"$program_dynamic" ||
  fail "the program has a run path: $(grep -E 'RPATH|RUNPATH' <<<"$program_dynamic")"
program_strings=$(strings "$root/usr/bin/ventrask")
build=$(readelf -n "$root/$modules/ventrask-qr.so" | sed -n 's/.*Build ID: //p')
[[ -n "$build" ]] || fail "the packaged module lost its build id"
grep -qF "$build" <<<"$program_strings" || fail "the program expects another build of ventrask-qr.so"
for size in 16 32 48 128; do
  png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ "$(identify -format '%wx%h' "$png" 2>/dev/null)" == "${size}x${size}" ]] ||
    fail "no ${size}x${size} icon at $png"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
grep -q '^Keywords=.*TOTP' "$share/applications/$id.desktop" || fail "the menu entry has no keywords"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# The manual page documents the options, the files and the environment.
man=$(gzip -dc "$share/man/man1/ventrask.1.gz") || fail "the manual page is no gzip file"
for part in '\-\-help' '\-\-version' '\-\-minimized' 'autostart' '.SH FILES' '.SH ENVIRONMENT' 'XDG_CONFIG_HOME'; do
  grep -qF -- "$part" <<<"$man" || fail "the manual page lacks $part"
done

# One release everywhere: the package, its changelog, the manual page, the AppStream data and
# --version name the same release and day, all derived from the project version.
release=$VENTRASK_RELEASE
[[ "$(dpkg-deb -f "$deb" Version)" == "$release" ]] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
grep -qxF ".TH VENTRASK 1 $VENTRASK_RELEASE_DATE \"ventrask $release\" \"User Commands\"" <<<"$man" ||
  fail "the manual page's title line: $(grep '^\.TH' <<<"$man")"
changelog=$(gzip -dc "$share/doc/ventrask/changelog.gz") || fail "the changelog is no gzip file"
[[ "$(head -n 1 <<<"$changelog")" == "ventrask ($release) "* ]] || fail "the changelog's first entry: $(head -n 1 <<<"$changelog")"
rfc2822=$(LC_ALL=C date -u -R -d "$VENTRASK_RELEASE_DATE 12:00")
grep -qF -- "  $rfc2822" <<<"$changelog" || fail "the changelog is not signed on $rfc2822"
grep -qF "<release version=\"$release\" date=\"$VENTRASK_RELEASE_DATE\"/>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream data names another release"

# The copyright file is machine-readable and carries every notice the About box shows.
copyright="$share/doc/ventrask/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
while IFS= read -r notice; do
  grep -qF -- " $notice" "$copyright" || fail "the copyright file lacks: $notice"
done < <(grep '^Copyright (C)' "$VENTRASK_LICENCES")

# The packaged program, run from the extracted tree: it names the release, its version record
# (the About box's four numbers) survived stripping, and its settings and log go to the user's
# folders, never beside the executable.
version=$("$root/usr/bin/ventrask" --version) || fail "--version of the packaged program"
[[ "$version" == "ventrask $release" ]] || fail "--version says '$version'"
readelf --string-dump=.ventrask_version "$root/usr/bin/ventrask" 2>/dev/null |
  grep -qE "\] *$VENTRASK_FILE_VERSION\$" || fail "no version record $VENTRASK_FILE_VERSION in the packaged program"
config="$XDG_CONFIG_HOME/ventrask"
state="${XDG_STATE_HOME:-$HOME/.local/state}"
[[ ! -e "$state" ]] || fail "the state folder $state exists before the start"
mkdir -p "$config"
printf '%s' '{ "frmMain": { "AppPositionX": 140, "AppPositionY": 90 },
               "Logging": { "LogToFile": true } }' >"$config/ventrask.json"
chmod -R a-w "$root/usr/bin"
"$root/usr/bin/ventrask" >"$work/stdout" 2>&1 &
app_pid=$!
window=$(e2e_find_window '^Ventrask$') || fail "no main window of the packaged program"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
e2e_wait_active "$window" || fail "the main window does not get the keyboard"
e2e_exit_through_menu

[[ "$(ls -A "$root/usr/bin")" == ventrask ]] || fail "files beside the program: $(ls -A "$root/usr/bin")"
[[ "$(stat -c %a "$config/ventrask.json")" == 600 ]] || fail "the settings file is not 0600"
grep -q '"AppPositionX" : 140' "$config/ventrask.json" || fail "the settings were not written back"
for folder in "$state" "$state/ventrask"; do
  [[ "$(stat -c %a "$folder")" == 700 ]] || fail "$folder was not made 0700"
done
grep -qxF "Settings file: $config/ventrask.json" "$state/ventrask/ventrask.log" ||
  fail "the log does not say which settings file is used"
echo "package: ok"
