#!/usr/bin/env bash
# The translation files hold every text of the sources, and each one is translated: lupdate, run
# over the sources into copies of the .ts files, must change nothing, and no message may be left
# unfinished. A new text without its translations fails here (run the update_translations target,
# then translate the new entries in Qt Linguist).
#   ts_complete.sh <lupdate> <sources.lst> <ts file>...
set -euo pipefail
lupdate=$1
sources=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for ts in "$@"; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -silent -locations none -no-obsolete "@$sources" -ts "$copy"
  if ! diff -u "$ts" "$copy" > "$work/diff"; then
    echo "$(basename "$ts"): not up to date with the sources (run the update_translations target):"
    cat "$work/diff"
    status=1
  fi
  if grep -n 'type="unfinished"' "$copy"; then
    echo "$(basename "$ts"): texts above are not translated"
    status=1
  fi
done
[[ $status == 0 ]] && echo "translations: $# files complete"
exit "$status"
