#!/usr/bin/env bash
# Makes the two database templates the database tests copy, replacing older ones:
#   DIR/schema.fdb    db/schema.sql alone
#   DIR/upgraded.fdb  db/schema.sql plus the four upgrade scripts
# Each is built under a temporary name and moved into place only when complete, so a failed run
# never leaves a half-made template behind for the tests to copy. Their commits are not forced to
# the disk: nothing of a test outlives its run, and waiting for the disk on every commit took
# about a third of the suite's time.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
create="$root/db/create_database.sh"

mkdir -p -- "$dir"

make_template() {
    local name="$1"
    shift
    local part="$dir/.$name.part.fdb"
    rm -f -- "$part"
    bash "$create" "$part" --unforced-writes "$@" >/dev/null
    # Readable and writable by whoever runs the tests, and by a local server process.
    chmod 666 -- "$part"
    mv -f -- "$part" "$dir/$name.fdb"
    echo "made $dir/$name.fdb"
}

make_template schema
make_template upgraded --with-upgrades
