#!/usr/bin/env bash
# Runs shellcheck on every shell script of the source tree: the files named *.sh and the files
# whose first line starts a shell, in the folders that hold scripts. The settings at the root
# (.shellcheckrc) let it follow what the scripts source.
#   lint_shell.sh <source dir>
set -euo pipefail
cd "$1"

scripts=()
while IFS= read -r -d '' file; do
  if [[ "$file" == *.sh ]] || head -n 1 "$file" | grep -Eq '^#!.*\b(ba|da)?sh\b'; then
    scripts+=("$file")
  fi
done < <(find .ci scripts tests bench -type f -print0 | sort -z)

shellcheck "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"
