#!/usr/bin/env bash
# Configures and builds everything (program, tests, benchmarks) into build/ at the top of the
# repository, whatever the current folder. With CI set in the environment, warnings are errors.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
werror=OFF
if [[ -n "${CI:-}" ]]; then
    werror=ON
fi

# KORVEX_WERROR is passed either way, so a build folder configured once with CI set does not keep
# failing on warnings later without it.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVEX_WERROR="$werror"
cmake --build "$root/build" -j "$(nproc)"
