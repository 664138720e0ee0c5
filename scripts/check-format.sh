#!/usr/bin/env bash
# Checks that every C++ source follows the root .clang-format. Generated
# files opt out with "// clang-format off". Non-zero when a file differs;
# `bash scripts/check-format.sh --fix` rewrites them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--fix" ]; then
    "$format" -i "${files[@]}"
    exit 0
fi
"$format" --dry-run --Werror "${files[@]}"
echo "Format check: ${#files[@]} files follow .clang-format."
