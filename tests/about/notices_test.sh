#!/usr/bin/env bash
# notices_test.sh <memo> <program> [<module>...]: every library that the program or one of its
# modules links (its own NEEDED entries, found where the loader finds them with ldd) comes from a
# Debian package that a title of the About box's notices names, "(Debian package libfoo1)" or
# "(Debian packages libfoo1, libbar2)": the next library linked cannot go without its notice.
# The C and C++ runtime of the system and its compiler (libc6, libstdc++6, libgcc-s1) are the
# platform itself and need none.
set -euo pipefail

memo=$1
shift
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[[ -f "$memo" ]] || fail "no notices at $memo"

# The packages the titles name.
named=$(grep -oE '\(Debian packages? [^)]*\)' "$memo" | sed -E 's/^\(Debian packages? //; s/\)$//' |
  tr ',' '\n' | tr -d ' ' | sort -u)
[[ -n "$named" ]] || fail "the notices name no Debian package"

# The Debian package that holds the library file $1 (merged /usr: dpkg may know it under /lib).
package_of() {
  local path owner
  path=$(readlink -f "$1")
  for candidate in "$path" "${path#/usr}"; do
    if owner=$(dpkg-query -S "$candidate" 2>/dev/null); then
      echo "${owner%%:*}"
      return 0
    fi
  done
  return 1
}

checked=0
for object in "$@"; do
  [[ -f "$object" ]] || fail "no such file: $object"
  needed=$(readelf -dW "$object" | sed -n 's/.*(NEEDED).*Shared library: \[\(.*\)\]/\1/p')
  found=$(ldd "$object")
  for library in $needed; do
    path=$(awk -v name="$library" '$1 == name && $2 == "=>" {print $3}' <<<"$found")
    [[ -n "$path" && "$path" != "not" ]] || fail "$object links $library, which the loader does not find"
    package=$(package_of "$path") || fail "$object links $path, which no Debian package holds"
    case "$package" in
      libc6 | libstdc++6 | libgcc-s1) continue ;;
    esac
    grep -qxF "$package" <<<"$named" ||
      fail "$(basename "$object") links $library ($package), whose notice the About box lacks"
    checked=$((checked + 1))
  done
done
((checked > 0)) || fail "no library was checked"
echo "notices: $checked libraries of $# files, each with its notice"
