#!/usr/bin/env bash
# The program file replaced while the program runs, as an upgrade or a reinstall does: the close
# still writes the settings beside the program's path, not beside the kernel's "(deleted)" name.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

e2e_install_copy
running=$(stat -c %i "$app_dir/ventrask")
e2e_start

# A new file under the old name (the running one cannot be written: it is busy). The running
# program's file is then unlinked, which the kernel marks in /proc/<pid>/exe (not readable here
# for an undumpable process of a user without CAP_SYS_PTRACE, so the inode tells instead).
cp "$VENTRASK_BINARY" "$app_dir/ventrask.new"
mv -f "$app_dir/ventrask.new" "$app_dir/ventrask"
[[ "$(stat -c %i "$app_dir/ventrask")" != "$running" ]] || fail "the program file was not replaced"

e2e_exit_through_menu
[[ -f "$settings" ]] || fail "no settings file beside the program after the close"
grep -q '"AppWidth"' "$settings" || fail "the settings file holds no record"
for stray in "$app_dir"/*deleted*; do
  [[ -e "$stray" ]] && fail "a file named after the replaced program: $stray"
done
echo "replaced program end-to-end: ok"
