#!/usr/bin/env bash
# Makes a new, empty shop database with its tables, generators, write procedures and indexes.
#
#   db/create_database.sh TARGET.fdb [--with-upgrades] [--unforced-writes]
#
# The file is made through the embedded engine, so no server has to run (as root any password
# is accepted; otherwise the caller must be allowed to create files in the target's folder).
# --with-upgrades also applies sprv.sql, korzina.sql, TRASHOD.sql and LGROUPS.sql, which the
# program otherwise runs itself the first time it starts on the database.
#
# The scripts run with the engine's forced writes off (every DDL commit would otherwise wait for
# the disk, several seconds in all), and the finished file gets them back: a shop's database
# writes every commit through to the disk. --unforced-writes leaves them off, for throw-away
# copies such as the tests' templates.
#
# Refuses to touch an existing file. On any failed statement the half-made file is removed and
# the exit status is non-zero. ISQL names another isql binary (default: isql-fb, else isql), GFIX
# another gfix (default: gfix-fb, else gfix).
set -euo pipefail

usage() {
    echo "usage: $0 TARGET.fdb [--with-upgrades]" >&2
    exit 2
}

target=""
with_upgrades=0
forced_writes=1
for arg in "$@"; do
    case "$arg" in
    --with-upgrades) with_upgrades=1 ;;
    --unforced-writes) forced_writes=0 ;;
    -h | --help) usage ;;
    -*)
        echo "$0: unknown option: $arg" >&2
        usage
        ;;
    *)
        [[ -z "$target" ]] || usage
        target="$arg"
        ;;
    esac
done
[[ -n "$target" ]] || usage

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The Firebird tool `name`: the one the variable given names, else `name`-fb, else `name`.
find_tool() {
    local given="$1" name="$2"
    if [[ -n "$given" ]]; then
        echo "$given"
    elif command -v "$name-fb" >/dev/null 2>&1; then
        echo "$name-fb"
    elif command -v "$name" >/dev/null 2>&1; then
        echo "$name"
    else
        echo "$0: $name not found (Debian package firebird3.0-utils)" >&2
        return 1
    fi
}
isql="$(find_tool "${ISQL:-}" isql)" || exit 1
gfix="$(find_tool "${GFIX:-}" gfix)" || exit 1

folder="$(dirname -- "$target")"
if [[ ! -d "$folder" ]]; then
    echo "$0: folder does not exist: $folder" >&2
    exit 1
fi
# The engine takes the path as given, so make it absolute: a relative path would be resolved
# against the engine's idea of the current folder, not ours.
target="$(cd -- "$folder" && pwd)/$(basename -- "$target")"
if [[ -e "$target" ]]; then
    echo "$0: $target already exists; remove it first" >&2
    exit 1
fi

scripts=("$here/schema.sql")
if ((with_upgrades)); then
    scripts+=("$here/sprv.sql" "$here/korzina.sql" "$here/TRASHOD.sql" "$here/LGROUPS.sql")
fi
for script in "${scripts[@]}"; do
    if [[ ! -r "$script" ]]; then
        echo "$0: missing $script" >&2
        exit 1
    fi
done

# Text inside single quotes in isql doubles its own quotes.
quote() { printf "'%s'" "${1//\'/\'\'}"; }

creator="$(mktemp)"
driver="$(mktemp)"
log="$(mktemp)"
cleanup() { rm -f -- "$creator" "$driver" "$log"; }
trap cleanup EXIT

echo "create database $(quote "$target") user 'SYSDBA' password 'tallowbox'
    page_size 16384 default character set UTF8;" >"$creator"
{
    echo "connect $(quote "$target") user 'SYSDBA' password 'tallowbox';"
    for script in "${scripts[@]}"; do
        echo "input $(quote "$script");"
    done
} >"$driver"

# Only a file this run created reaches a failure: an existing target was refused above.
fail() {
    cat "$log" >&2
    echo "$0: creating $target failed" >&2
    rm -f -- "$target"
    exit 1
}

# -bail stops at the first failed statement and makes isql exit non-zero; the output is also
# checked, because a failure inside an input file is the one thing this script must not miss.
# The scripts are UTF-8 text: without -ch UTF8 isql would pass their literals on as raw bytes.
run_isql() {
    local status=0
    "$isql" -q -m -bail -ch UTF8 -i "$1" >>"$log" 2>&1 || status=$?
    ((status == 0)) && ! grep -q "Statement failed" "$log"
}
# gfix attaches on its own, so each step runs after the previous one has let the file go.
run_gfix() { "$gfix" -user SYSDBA -password tallowbox "$@" "$target" >>"$log" 2>&1; }

run_isql "$creator" || fail
run_gfix -write async || fail
run_isql "$driver" || fail
if ((forced_writes)); then
    run_gfix -write sync || fail
fi
cat "$log"
echo "created $target"
