#!/usr/bin/env bash
# Builds the program and starts it in its working folder.
#
#   ./run.sh [--demo] [program arguments...]
#
# The working folder is shop/ at the top of the repository (demo-shop/ with --demo). It holds the
# program file with its config.ini beside it, the database Korvex5.fdb, the upgrade scripts the
# program runs once, and the Archive/ folder. A missing database or config.ini is made; existing
# ones are kept as they are.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

folder=shop
args=()
for arg in "$@"; do
    if [[ "$arg" == --demo ]]; then
        folder=demo-shop
    else
        args+=("$arg")
    fi
done
work="$root/$folder"

"$root/scripts/ensure_packages.sh"
"$root/scripts/build.sh"

mkdir -p -- "$work/Archive"

# Through a temporary name, so that a copy of the program still running there keeps its file.
cp -f -- "$root/build/app/korvex" "$work/.korvex.new"
mv -f -- "$work/.korvex.new" "$work/korvex"

if [[ ! -e "$work/Korvex5.fdb" ]]; then
    if [[ "$folder" == demo-shop ]]; then
        # The demonstration database, filled with a catalogue of a few hundred goods. It is made
        # under another name and renamed when complete, so an interrupted fill leaves no half-filled
        # database behind for the next run to keep.
        demo="$work/.Korvex5.demo.fdb"
        rm -f -- "$demo"
        "$root/db/create_database.sh" "$demo"
        "$root/build/tools/korvex-demo" "$demo" --goods 400
        mv -f -- "$demo" "$work/Korvex5.fdb"
    else
        "$root/db/create_database.sh" "$work/Korvex5.fdb"
    fi
fi

if [[ ! -e "$work/config.ini" ]]; then
    # A workstation on its own: it opens the file in its folder at start, without a password.
    # The same file the installed program starts a new shop folder with.
    cp -- "$root/app/config.ini" "$work/config.ini"
fi

# Always the repository's version: the program runs each script once, when its key in config.ini
# is still empty.
for script in sprv.sql korzina.sql TRASHOD.sql LGROUPS.sql; do
    cp -f -- "$root/db/$script" "$work/$script"
done

if [[ -f "$root/core/startup/resources/nophoto.jpg" ]]; then
    cp -f -- "$root/core/startup/resources/nophoto.jpg" "$work/nophoto.jpg"
fi

# The sample sheet the spreadsheet receipt's hint names; a copy the shop has changed is kept.
if [[ ! -e "$work/example.xls" ]]; then
    cp -- "$root/stock/resources/example.xls" "$work/example.xls"
fi

# Data files, archives and scripts are relative to the current folder.
cd -- "$work"
exec ./korvex "${args[@]}"
