#!/usr/bin/env bash
# Fails when a C++ source of the repository is not formatted as .clang-format says; run by CTest
# as the test "format", so CI refuses unformatted code. Prints the places to fix.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
if ((${#sources[@]} == 0)); then
    echo "No sources found in $root" >&2
    exit 1
fi
clang-format --dry-run -Werror "${sources[@]}"
echo "${#sources[@]} files formatted as .clang-format says."
