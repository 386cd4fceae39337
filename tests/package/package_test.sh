#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack from the build folder, unpacked with
# dpkg -x into a temporary root, its files, control fields, desktop entry and AppStream data
# checked, and the program started from there on the offscreen platform with a fresh home
# folder until its main window is up. As root, it is also started as the user nobody, who is
# not in the firebird group, as a new user of a desktop would be.
#
#   tests/package/package_test.sh BUILD_FOLDER
set -euo pipefail

build="$(cd "$1" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf -- "$tmp"' EXIT
# Others (nobody, below) must reach the unpacked program.
chmod 755 "$tmp"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== cpack"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
debs=("$tmp"/out/*.deb)
((${#debs[@]} == 1)) || fail "expected one package, found: ${debs[*]}"
deb="${debs[0]}"
version="$(dpkg-deb -f "$deb" Version)"
arch="$(dpkg --print-architecture)"
[[ "$(basename "$deb")" == "korvex_${version}_${arch}.deb" ]] ||
    fail "package named $(basename "$deb"), not korvex_${version}_${arch}.deb"
[[ "$(dpkg-deb -f "$deb" Package)" == korvex ]] || fail "package name is not korvex"

echo "== dependencies"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "$depends"
# The first three are named by hand (loaded or run, not linked); the rest computed from the
# program's libraries.
for needed in firebird3.0-server-core firebird3.0-utils qt6-translations-l10n libfbclient2 \
    libqt6widgets6 libqt6printsupport6 libxlsxwriter4 libzint2.11; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed"
done

echo "== files"
root="$tmp/root"
dpkg -x "$deb" "$root"
(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./|/|' | LC_ALL=C sort) >"$tmp/files"
app=org.korvex.korvex
{
    echo /usr/bin/korvex
    echo /usr/share/applications/$app.desktop
    for size in 16 24 32 48 64 128 256; do
        echo "/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
    done
    echo /usr/share/icons/hicolor/scalable/apps/$app.svg
    echo /usr/share/korvex/config.ini
    echo /usr/share/korvex/example.xls
    for file in LGROUPS.sql TRASHOD.sql create_database.sh korzina.sql schema.sql sprv.sql; do
        echo "/usr/share/korvex/db/$file"
    done
    echo /usr/share/korvex/nophoto.jpg
    echo /usr/share/metainfo/$app.metainfo.xml
} | LC_ALL=C sort >"$tmp/expected"
diff -u "$tmp/expected" "$tmp/files" || fail "the package holds other files than expected"
[[ -x "$root/usr/bin/korvex" && -x "$root/usr/share/korvex/db/create_database.sh" ]] ||
    fail "program or database script not executable"
source_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cmp "$root/usr/share/korvex/db/schema.sql" "$source_root/db/schema.sql" ||
    fail "installed schema differs from db/schema.sql"
cmp "$root/usr/share/korvex/config.ini" "$source_root/app/config.ini" ||
    fail "installed config.ini differs from app/config.ini"
for size in 16 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
    # Width and height of a PNG: big-endian words at bytes 16 and 20 of its header.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [[ "$width" == "$size" && "$height" == "$size" ]] || fail "$png is ${width}x${height}"
done

echo "== desktop entry"
desktop="$root/usr/share/applications/$app.desktop"
grep -qx 'Name=Торговля и услуги' "$desktop" || fail "desktop entry: Name"
grep -qx 'Categories=Office;Finance;' "$desktop" || fail "desktop entry: Categories"
grep -qx 'Exec=korvex' "$desktop" || fail "desktop entry: Exec"
grep -qx "Icon=$app" "$desktop" || fail "desktop entry: Icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
    echo "desktop-file-validate not installed: not run"
fi
metainfo="$root/usr/share/metainfo/$app.metainfo.xml"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch the desktop entry"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
else
    echo "appstreamcli not installed: not run"
fi

# Starts the unpacked program as USER (empty: this one) with HOME and a runtime folder of its
# own, and checks the shop folder it made there.
start() {
    local user="$1" home="$2"
    local as=()
    mkdir -p "$home/runtime"
    chmod 700 "$home/runtime"
    if [[ -n "$user" ]]; then
        chown -R "$user" "$home"
        as=(runuser -u "$user" --)
    fi
    local status=0
    # Nothing of the repository or of this shell's environment: PATH and what a desktop sets.
    (cd / && timeout 120 "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$home" \
        XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
        "$root/usr/bin/korvex" --exit-when-ready) >"$home/out.log" 2>&1 || status=$?
    cat "$home/out.log"
    ((status == 0)) || fail "the program ended with status $status"
    grep -qx 'korvex: main window ready' "$home/out.log" || fail "the main window did not come up"

    local shop="$home/.local/share/korvex/shop"
    for file in Korvex5.fdb config.ini client.ini sprv.sql korzina.sql TRASHOD.sql LGROUPS.sql \
        nophoto.jpg example.xls; do
        [[ -f "$shop/$file" ]] || fail "$shop/$file missing"
    done
    grep -qx "Path=localhost:$shop/Korvex5.fdb" "$shop/config.ini" ||
        fail "config.ini does not name the shop folder's database"
    grep -qx 'LGROUPS2=1' "$shop/config.ini" || fail "the one-time upgrades did not run"
    compgen -G "$shop/Archive/*.zip" >/dev/null || fail "no first copy in $shop/Archive"
}

echo "== first start"
start "" "$tmp/home"

if ((EUID == 0)) && command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
    echo "== first start of a user outside the firebird group"
    start nobody "$tmp/nobody"
else
    echo "not root: the start as another user is not run"
fi
echo "package test passed"
