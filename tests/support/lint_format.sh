#!/usr/bin/env bash
# Checks every C++ file of the source tree against the root's .clang-format; lists the files
# that differ and fails when there is one.
#   lint_format.sh <source dir>
set -euo pipefail
cd "$1"

files=()
while IFS= read -r -d '' file; do
  files+=("$file")
done < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "clang-format: run clang-format -i on the files above"
  exit 1
fi
echo "clang-format: ${#files[@]} files clean"
