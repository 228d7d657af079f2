#!/usr/bin/env bash
# The user's files around the real program's close: a link that another user planted in a folder
# everyone may write in is neither read nor written through (the close left .bashrc replaced by
# the settings); a damaged settings file that the user repairs while the program runs is kept as
# .bak at the close; files beside it that look like temporary files stay.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

decoy="$HOME/.bashrc"
printf '# the user'"'"'s own .bashrc\n' >"$decoy"
decoy_before=$(sha256sum "$decoy")

# A folder everyone may write in, and a link planted at the settings name.
e2e_install_copy
chmod 0777 "$app_dir"
ln -s "$decoy" "$settings"
e2e_start
e2e_exit_through_menu
[[ "$(sha256sum "$decoy")" == "$decoy_before" ]] || fail "the close wrote through the planted link"
[[ -L "$settings" ]] || fail "the planted link was replaced"
[[ ! -e "$settings.bak" ]] || fail "a copy was kept in a folder others control"

# The user's own folder: a damaged file, repaired while the program runs.
e2e_install_copy
printf '{"frmMain": {"AppWidth": 400,, }' >"$settings"
printf 'the user'"'"'s\n' >"$settings.tmp.backup"
e2e_start
repaired='{"frmMain": {"AppPositionX": 40, "AppPositionY": 40}}'
printf '%s\n' "$repaired" >"$settings"
e2e_exit_through_menu
[[ "$(cat "$settings.bak" 2>/dev/null)" == "$repaired" ]] ||
  fail "the repaired file is not kept as .bak: $(cat "$settings.bak" 2>/dev/null || echo none)"
grep -q '"AppWidth"' "$settings" || fail "the close did not write the settings"
[[ "$(cat "$settings.tmp.backup")" == "the user's" ]] || fail "a file beside the settings changed"
leftover=$(find "$app_dir" -name 'ventrask.json.tmp.*' ! -name 'ventrask.json.tmp.backup')
[[ -z "$leftover" ]] || fail "left beside the settings: $leftover"
echo "user files end-to-end: ok"
