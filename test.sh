#!/usr/bin/env bash
# Builds everything and runs every test, whatever the current folder. CTest starts and stops the
# Firebird server of the multi-workstation tests itself (scripts/fb_server.sh); this script makes
# sure it is stopped even when the run is interrupted. The exit status is CTest's.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

"$root/scripts/ensure_packages.sh"
"$root/scripts/build.sh"

trap '"$root/scripts/fb_server.sh" stop >/dev/null 2>&1 || true' EXIT
# Ctrl+C reaches CTest and this script alike; end through the EXIT trap with the usual status.
trap 'exit 130' INT
trap 'exit 143' TERM

status=0
ctest --test-dir "$root/build" --output-on-failure -j2 || status=$?
exit "$status"
