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
# With Ninja, a header with Q_OBJECT added after the last build (a merge, a new window) can be
# missed by AUTOMOC's dependency file, and the link then lacks its vtable. The generated moc files
# cost little to make again, so one failed build is retried once without them.
if ! cmake --build "$root/build" -j "$(nproc)"; then
    echo "build.sh: build failed; trying once more with the moc files made anew" >&2
    find "$root/build" -type d -name '*_autogen' -prune -exec rm -rf {} +
    cmake --build "$root/build" -j "$(nproc)"
fi
