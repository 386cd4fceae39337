#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its benchmarks need, and only those that
# are missing: on a machine that has them all this neither asks for a password nor touches the
# network.
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
    libxlsxwriter-dev libfreexl-dev libminizip-dev libgsf-1-dev zlib1g-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    poppler-utils python3 python3-openpyxl clang-format
    dpkg-dev desktop-file-utils appstream
    libzint-dev zbar-tools
    qt6-translations-l10n xvfb xdotool
)

missing=()
for package in "${packages[@]}"; do
    # A removed package can leave "deinstall ok config-files" behind: that is missing too.
    status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    echo "All ${#packages[@]} packages are installed."
    exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "$0: these packages are missing and sudo is not available; install them as root:" >&2
        echo "    apt-get install ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi
# env inside sudo: sudo drops the caller's environment. Non-interactive, the Firebird server
# package picks a random SYSDBA password instead of asking; scripts/fb_server.sh sets its own.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
