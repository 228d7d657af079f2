#!/usr/bin/env bash
# The real program in the user's language: started with LANGUAGE set, its menus, buttons and
# settings dialog speak that language to a screen reader (the AT-SPI tree, read by another
# process), its access keys work, and its code is still oathtool's.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

tree() { /usr/bin/python3 "$(dirname "$0")/accessibility_tree.py" "$@"; }

secret=JBSWY3DPEHPK3PXP
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# language | File menu key | its Exit key | Configuration menu key | the settings' title |
# the main window's buttons and box | the settings' buttons
check_language() {
  local language=$1 file_key=$2 exit_key=$3 settings_key=$4 title=$5 generate=$6 copy=$7
  local refresh=$8 apply=$9 cancel=${10}
  e2e_install_copy
  cat >"$settings" <<JSON
{ "Totp": { "Password": "$secret", "StorePasswordInFile": true } }
JSON
  LANGUAGE=$language e2e_start
  tree check Ventrask || fail "$language: main window"
  tree has "push button" "$generate" "$copy" || fail "$language: the main window's buttons"
  tree has "check box" "$refresh" || fail "$language: the refresh box"

  e2e_open_menu_dialog "alt+$settings_key" "^$title"
  tree check "$title" || fail "$language: settings dialog"
  tree has "push button" "$apply" "$cancel" || fail "$language: the settings' buttons"
  # VENTRASK_SCREENSHOTS=<folder>: the main window and the settings dialog in each language.
  if [[ -n "${VENTRASK_SCREENSHOTS:-}" ]]; then
    e2e_screenshot "$dialog" "$VENTRASK_SCREENSHOTS/settings-$language.png"
  fi
  xdotool key --clearmodifiers Escape
  e2e_wait_unmapped "$dialog" || fail "$language: Esc does not close the settings"
  e2e_wait_active "$window" || fail "$language: the main window does not get the keyboard back"

  e2e_generate_copy_compare "$secret"
  if [[ -n "${VENTRASK_SCREENSHOTS:-}" ]]; then
    e2e_screenshot "$window" "$VENTRASK_SCREENSHOTS/main-$language.png"
  fi
  xdotool key --window "$window" --clearmodifiers "alt+$file_key"
  e2e_wait_menu || fail "$language: the File menu does not open with alt+$file_key"
  xdotool key --clearmodifiers "$exit_key"
  e2e_wait_exit || fail "$language: exit code $?"
}

check_language de d b k Einstellungen "OTP jetzt erzeugen" "OTP in die Zwischenablage kopieren" \
  "OTP automatisch erneuern / neu erzeugen" "Übernehmen" "Abbrechen"
check_language fr f q c Paramètres "Générer l'OTP maintenant" \
  "Copier l'OTP dans le presse-papiers" "Actualiser / générer un nouvel OTP automatiquement" \
  "Appliquer" "Annuler"
echo "languages end-to-end: ok"
