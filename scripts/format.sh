#!/usr/bin/env bash
# Applies the project's .clang-format to every C++ file of the tree, in place.
# With --check it changes nothing and fails when a file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$formatter" ]; then
    echo "clang-format is missing (Debian package clang-format)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    exec "$formatter" --dry-run --Werror "${files[@]}"
fi
"$formatter" -i "${files[@]}"
