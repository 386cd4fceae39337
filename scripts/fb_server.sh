#!/usr/bin/env bash
# A Firebird 3 SuperServer of our own for the multi-workstation tests, on its own port so that a
# system server on 3050 is left alone.
#
#   scripts/fb_server.sh start|stop|status
#
# KORVEX_FB_PORT   port to listen on (default 3051); clients use localhost/PORT:/path/Korvex5.fdb
#
# start sets the SYSDBA password to the program's one in the system security database, starts
# /usr/sbin/firebird in the background and waits until it accepts a login; when it already runs,
# start does nothing. stop ends exactly the process start made (its pid is kept in a file).
#
# What the tests can count on, measured with Debian's 3.0.11:
#  - the server keeps the user that starts it: started as root it runs as root, so it opens
#    database files root made in private temporary folders (0700) without any chmod;
#  - it shares the lock folder /tmp/firebird (firebird:firebird 0770; files there are given to the
#    firebird user even when root makes them) with the embedded engine of the same user;
#  - a database file is open in one engine at a time: while the server has it, an embedded attach
#    fails with "Database already opened with engine instance, incompatible with current", and the
#    other way round; the server lets go of the file as soon as its last attachment ends;
#  - it listens on every interface (RemoteBindAddress of firebird.conf is not applied to -p);
#  - one server at a time: a second server process cannot open the security database the first
#    one holds, and logins to it fail. That is why the password is set before starting, and why a
#    system service running on the same machine must be stopped first.
set -euo pipefail

port="${KORVEX_FB_PORT:-3051}"
pid_file="/tmp/korvex-fbserver-$port.pid"
log_file="/tmp/korvex-fbserver-$port.log"
server=/usr/sbin/firebird
security_db=/var/lib/firebird/3.0/system/security3.fdb
password=tallowbox
lock_dir="${FIREBIRD_LOCK:-/tmp/firebird}"
start_timeout=20

fail() {
    echo "fb_server: $*" >&2
    exit 1
}

# The pid of our server when it runs; a pid file left by a dead server, or by a pid the system has
# since given to another program, does not count.
running_pid() {
    [[ -r "$pid_file" ]] || return 1
    local pid
    pid="$(<"$pid_file")"
    [[ "$pid" =~ ^[0-9]+$ ]] || return 1
    alive "$pid" || return 1
    [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == firebird ]] || return 1
    echo "$pid"
}

# A zombie (exited, not yet reaped by a parent that is not us) counts as gone.
alive() {
    kill -0 "$1" 2>/dev/null || return 1
    local state
    state="$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || true)"
    [[ -n "$state" && "$state" != Z ]]
}

port_answers() {
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

can_login() {
    fbsvcmgr "localhost/$port:service_mgr" -user SYSDBA -password "$password" \
        -info_server_version >/dev/null 2>&1
}

start() {
    local pid
    if pid="$(running_pid)"; then
        echo "Firebird server already running on port $port (pid $pid)"
        return 0
    fi
    rm -f -- "$pid_file"

    [[ -x "$server" ]] || fail "$server not found (Debian package firebird3.0-server)"
    command -v isql-fb >/dev/null || fail "isql-fb not found (Debian package firebird3.0-utils)"
    command -v fbsvcmgr >/dev/null || fail "fbsvcmgr not found (Debian package firebird3.0-utils)"
    if port_answers; then
        fail "port $port is already taken by another program; choose another with KORVEX_FB_PORT"
    fi
    if ((EUID != 0)); then
        [[ -w "$security_db" && -w "$lock_dir" ]] ||
            fail "no write access to $security_db or $lock_dir: run as root, or add this user" \
                "to the group firebird (sudo adduser $(id -un) firebird) and log in again"
    fi

    # The package may have set a random password. Only the embedded engine can change it without
    # knowing it, and only while no server holds the security database.
    local output
    if ! output="$(echo "alter user SYSDBA password '$password';" |
        isql-fb -q -bail -user SYSDBA "$security_db" 2>&1)"; then
        echo "$output" >&2
        fail "could not set the SYSDBA password in $security_db; if another Firebird server" \
            "runs on this machine (the system service: systemctl stop firebird3.0), stop it first"
    fi

    # setsid and the redirections detach the server from the caller: CTest waits for the output
    # pipes of a test to close, and must not wait for the server.
    setsid "$server" -p "$port" </dev/null >>"$log_file" 2>&1 &
    pid=$!
    echo "$pid" >"$pid_file"

    local waited=0
    until port_answers && can_login; do
        if ! alive "$pid"; then
            rm -f -- "$pid_file"
            tail -n 20 "$log_file" >&2 || true
            fail "the server stopped at once; see $log_file and /var/log/firebird/"
        fi
        if ((waited >= start_timeout * 10)); then
            kill "$pid" 2>/dev/null || true
            rm -f -- "$pid_file"
            fail "no login to the server on port $port after ${start_timeout}s;" \
                "see $log_file and /var/log/firebird/"
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    echo "Firebird server running on port $port (pid $pid, user $(ps -o user= -p "$pid"))"
}

stop() {
    local pid
    if ! pid="$(running_pid)"; then
        rm -f -- "$pid_file"
        echo "Firebird server on port $port is not running"
        return 0
    fi
    kill -TERM "$pid" 2>/dev/null || true
    local waited=0
    while alive "$pid"; do
        if ((waited == 100)); then
            echo "fb_server: pid $pid still running after 10 s; killing it" >&2
            kill -KILL "$pid" 2>/dev/null || true
        elif ((waited >= 200)); then
            fail "pid $pid does not end"
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    rm -f -- "$pid_file"
    echo "Firebird server on port $port stopped"
}

status() {
    local pid
    if pid="$(running_pid)"; then
        echo "Firebird server running on port $port (pid $pid)"
        return 0
    fi
    echo "Firebird server on port $port is not running"
    return 3
}

case "${1:-}" in
start) start ;;
stop) stop ;;
status) status ;;
*)
    echo "usage: $0 start|stop|status" >&2
    exit 2
    ;;
esac
