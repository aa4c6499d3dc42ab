#!/usr/bin/env bash
# A private Firebird 3 server for trying several workstations and for the concurrency tests; no
# system service is touched.
#   scripts/fbserver.sh start STATE_DIR   starts it on a free port of 127.0.0.1 and prints the port
#   scripts/fbserver.sh stop STATE_DIR    stops it; a later start in the same folder uses the same port
# STATE_DIR holds its own configuration, security database (with the connection user of the
# setting: TOLVEK_DB_USER / TOLVEK_DB_PASSWORD, default tav / 9371), lock folder, log, pid and the
# marker start writes first, and nothing else: a folder without the marker that holds anything (a
# data folder, say) is refused, never cleared. Only the server that holds STATE_DIR's own files open
# is ever signalled, also after the folder was renamed while it ran.
set -euo pipefail
# The lock folder's files are matched at any depth.
shopt -s globstar

FB_SERVER=${FB_SERVER:-/usr/sbin/firebird}
FB_SECURITY=${FB_SECURITY:-/var/lib/firebird/3.0/system/security3.fdb}
SERVER_NAME=${FB_SERVER##*/}
SERVER_NAME=${SERVER_NAME:0:15}

# Everything below reads /proc, files and ports with the shell's own means, so that finding and
# following a server costs the same however many processes the machine runs: no command per process
# or per round of a wait.

# The connection is made and closed by the shell itself (a builtin with a redirection).
port_free() { ! true 2>/dev/null 3<>"/dev/tcp/127.0.0.1/$1"; }

# Everything start puts into a state folder besides its marker; firebird.log is the server's own.
STATE_ENTRIES="firebird.msg plugins intl plugins.conf lib UDF security3.fdb firebird.conf firebird.log
port pid isql.log server.log lock tmp"
# Written by start into a folder it makes (or finds empty) before anything else: the one sign that the
# entries above are its own, since a folder of the user's may hold a tmp/ or lib/ just as well.
MARKER=.fbserver-state

# Refuses (exit 1) a folder this script cannot tell it made: one without the marker that holds
# anything, or one with it that holds an entry start does not make. A missing or empty folder is fine.
check_state_dir() {
    local dir=$1 entry name marked=
    [ -d "$dir" ] || return 0
    [ -f "$dir/$MARKER" ] && [ ! -L "$dir/$MARKER" ] && marked=1
    for entry in "$dir"/* "$dir"/.[!.]* "$dir"/..?*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        name=${entry##*/}
        if [ -n "$marked" ]; then
            [ "$name" = "$MARKER" ] && continue
            case " ${STATE_ENTRIES//$'\n'/ } " in *" $name "*) continue ;; esac
        fi
        echo "fbserver: $dir holds files this script did not make (e.g. $name); nothing was changed." >&2
        echo "fbserver: give it a state folder of its own, such as $dir/.server (as ./run.sh server $dir uses)." >&2
        # A state folder of a version of this script that wrote no marker is refused as well.
        if [ -z "$marked" ] && [ -f "$dir/firebird.conf" ]; then
            echo "fbserver: if $dir is a state folder of an earlier version of this script, end its server" \
                "(the firebird process whose pid is in $dir/pid, if it still runs) and remove $dir; start then makes it anew." >&2
        fi
        exit 1
    done
}

# Removes what start made in the folder (links themselves, never what they point at).
clear_state_dir() {
    local dir=$1 name paths=()
    for name in $STATE_ENTRIES; do
        paths+=("${dir:?}/$name")
    done
    rm -rf "${paths[@]}"
}

# Reads the first line of file $2 into the variable named $1; false when there is none.
read_line() {
    local -n line_=$1
    line_=
    IFS= read -r line_ 2>/dev/null <"$2" || [ -n "$line_" ]
}

# Reads /proc/PID/stat into STAT, the fields after the command name (which may hold spaces and
# parentheses): STAT[0] is the state, STAT[1] the parent's pid, STAT[19] the start time (clock ticks
# after boot; with the pid, it names that one process).
read_stat() {
    local line
    read_line line "/proc/$1/stat" || return 1
    read -r -a STAT <<<"${line##*) }"
}

# True while the process exists and has not exited (a zombie has already closed its port).
alive() { read_stat "$1" && [ "${STAT[0]}" != Z ]; }

# Runs the command every 0.1 s until it succeeds, for at most $1 seconds (false then). The pause is a
# read that times out on a pipe of the shell's own rather than a sleep command per round.
poll() {
    local limit=$1 deadline nap
    shift
    deadline=$((${EPOCHREALTIME//[!0-9]/} + limit * 1000000))
    exec {nap}<> <(:)
    until "$@"; do
        if ((${EPOCHREALTIME//[!0-9]/} >= deadline)); then
            exec {nap}<&-
            return 1
        fi
        read -r -t 0.1 -u "$nap" _ || true
    done
    exec {nap}<&-
}

# Fills OWN_FILES with the files that only this folder's server holds open: its lock folder's
# (FIREBIRD_LOCK) and its log (its stderr). A rename keeps them open under the same inode, while the
# environment and the paths the server was started with name the old place, which may since be another
# folder. The security database is left out: another server may attach it as a database.
own_files() {
    local f
    OWN_FILES=()
    for f in "$1"/lock/** "$1/server.log"; do
        [ -f "$f" ] && [ ! -L "$f" ] && OWN_FILES+=("$f")
    done
    return 0
}

# True when the process runs the server binary. A server whose package was upgraded under it still
# runs the replaced file: only the name of its link tells, read for a live process of the server's
# name alone (the kernel keeps the first 15 characters of the name it was started by). It leaves the
# errors of a process gone meanwhile to its caller to silence, once for a whole scan.
runs_server() {
    local pid=$1 name exe
    [[ /proc/$pid/exe -ef $FB_SERVER ]] && return 0
    IFS= read -r name <"/proc/$pid/comm" && [ "$name" = "$SERVER_NAME" ] && alive "$pid" || return 1
    exe=$(readlink "/proc/$pid/exe") || return 1
    [ "$exe" = "$(readlink -f "$FB_SERVER") (deleted)" ]
}

# True when the process runs the server binary and holds one of OWN_FILES open (same device and
# inode). After a reboot a pid may name any process; another user's process keeps its links unreadable
# and is never taken for ours.
holds_files() {
    local pid=$1 fd f
    runs_server "$pid" || return 1
    for fd in "/proc/$pid/fd/"*; do
        for f in "${OWN_FILES[@]}"; do
            [[ $fd -ef $f ]] && return 0
        done
    done
    return 1
}

# Sets SERVER_PID to this folder's server: the one the pid file names when it is, otherwise any server
# process that holds the folder's files (a pid file lost or overwritten).
find_server() {
    local dir=$1 pid
    own_files "$dir"
    ((${#OWN_FILES[@]})) || return 1
    read_line pid "$dir/pid" || true
    if [[ $pid =~ ^[1-9][0-9]{0,9}$ ]] && holds_files "$pid" 2>/dev/null; then
        SERVER_PID=$pid
        return 0
    fi
    for pid in /proc/[1-9]*; do
        pid=${pid#/proc/}
        holds_files "$pid" || continue
        # A child the server forked holds its files and runs its binary until it runs a program of its own.
        while read_stat "$pid" && holds_files "${STAT[1]}"; do
            pid=${STAT[1]}
        done
        SERVER_PID=$pid
        return 0
    done 2>/dev/null
    return 1
}

# A pid file left by a server that is gone (a reboot, a crash) is dropped; its process is not ours.
drop_stale_pid() {
    local dir=$1
    [ -e "$dir/pid" ] || return 0
    echo "fbserver: $dir/pid named no server of this folder (left from before); removed it, no process was signalled." >&2
    rm -f "$dir/pid"
}

# The port the folder's configuration gives the server.
conf_port() {
    local line
    while IFS= read -r line; do
        [[ $line =~ ^RemoteServicePort\ =\ ([1-9][0-9]{0,4})$ ]] && { echo "${BASH_REMATCH[1]}"; return 0; }
    done 2>/dev/null <"$1/firebird.conf"
    return 1
}

# True once the port answers or the process has exited.
up_or_gone() { ! port_free "$2" || ! alive "$1"; }

# Waits (at most 60 s: a loaded machine starts it slowly) for the port to answer while the process runs.
wait_port() {
    poll 60 up_or_gone "$1" "$2" && ! port_free "$2"
}

# True when the process's environment holds the entry.
environ_has() {
    local entries=() entry
    mapfile -d '' -t entries 2>/dev/null <"/proc/$1/environ" || return 1
    for entry in "${entries[@]}"; do
        [ "$entry" = "$2" ] && return 0
    done
    return 1
}

# The folder of the engine's own files (firebird.msg, plugins/, ...), linked into a state folder.
fb_root() {
    local msg
    for msg in /usr/lib/firebird/3.0/firebird.msg /usr/lib/*/firebird/3.0/firebird.msg; do
        [ -f "$msg" ] && break
    done
    [ -f "$msg" ] || msg=$(find /usr/lib -path '*/firebird/3.0/firebird.msg' -print -quit 2>/dev/null)
    echo "${msg%/*}"
}

start() {
    local dir=$1 pid port line
    [ -x "$FB_SERVER" ] || { echo "fbserver: $FB_SERVER missing (apt-get install firebird3.0-server)" >&2; exit 1; }
    FB_ROOT=${FB_ROOT:-$(fb_root)}
    [ -f "$FB_ROOT/firebird.msg" ] || { echo "fbserver: Firebird root files not found" >&2; exit 1; }
    check_state_dir "$dir"
    [ -d "$dir" ] || mkdir -p "$dir"
    dir=$(cd "$dir" && pwd -P)
    [ -f "$dir/$MARKER" ] || echo "State folder of scripts/fbserver.sh: start and stop remove what they made here." > "$dir/$MARKER"
    if find_server "$dir"; then
        pid=$SERVER_PID
        # Running already: the port is the one its configuration gives it; a lost port file is written again.
        port=$(conf_port "$dir") || { echo "fbserver: the server of $dir runs (pid $pid) but its firebird.conf names no port; stop it with: $0 stop $dir" >&2; exit 1; }
        wait_port "$pid" "$port" || { echo "fbserver: the server of $dir runs (pid $pid) but does not answer on port $port; see $dir/server.log" >&2; exit 1; }
        { read_line line "$dir/port" && [ "$line" = "$port" ]; } || echo "$port" > "$dir/port"
        { read_line line "$dir/pid" && [ "$line" = "$pid" ]; } || echo "$pid" > "$dir/pid"
        # Its lock folder is looked up by the path it was started with, which a rename took away.
        environ_has "$pid" "FIREBIRD=$dir" ||
            echo "fbserver: the server of $dir (pid $pid) was started before the folder was renamed and opens no further database until restarted: $0 stop $dir, then $0 start $dir" >&2
        echo "$port"
        return 0
    fi
    drop_stale_pid "$dir"
    # Stopped earlier (the port file is written last, once set up): back on the same port, as a server
    # restarted under running programs.
    if [ -f "$dir/port" ] && port=$(conf_port "$dir") && port_free "$port"; then
        { read_line line "$dir/port" && [ "$line" = "$port" ]; } || echo "$port" > "$dir/port"
        write_conf "$dir" "$port"
        launch "$dir" "$port"
        return 0
    fi
    clear_state_dir "$dir"
    local f i links=()
    for f in firebird.msg plugins intl plugins.conf lib UDF; do
        [ -e "$FB_ROOT/$f" ] && links+=("$FB_ROOT/$f")
    done
    mkdir -p "$dir/lock" "$dir/tmp"
    ln -s "${links[@]}" "$dir/"
    cp "$FB_SECURITY" "$dir/security3.fdb"
    # Below the kernel's range for outgoing connections: a port from it may be taken as the local end
    # of any client's connection, after the check here or while the server is down for a restart.
    local low=32768 high
    read -r low high 2>/dev/null </proc/sys/net/ipv4/ip_local_port_range || true
    ((low > 12000)) || low=32768
    for ((i = 0; i < 50; i++)); do
        port=$((10000 + RANDOM % (low - 10000)))
        port_free "$port" && break
    done
    write_conf "$dir" "$port"
    local user=${TOLVEK_DB_USER:-tav} password=${TOLVEK_DB_PASSWORD:-9371}
    # The user goes into this server's own security database, through the embedded engine.
    FIREBIRD=$dir FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp isql-fb -q -user SYSDBA "$dir/security3.fdb" \
        >"$dir/isql.log" 2>&1 <<SQL
create or alter user ${user} password '${password//\'/\'\'}' using plugin Srp;
commit;
SQL
    echo "$port" > "$dir/port"
    launch "$dir" "$port"
}

# The configuration names the folder's own path, so a restart after a rename writes it again.
write_conf() {
    local conf
    IFS= read -r -d '' conf <<CONF || true
RemoteServicePort = $2
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $1/security3.fdb
ServerMode = Super
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
CONF
    printf '%s' "$conf" > "$1/firebird.conf"
}

launch() {
    local dir=$1 port=$2 pid
    FIREBIRD=$dir FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp setsid "$FB_SERVER" >>"$dir/server.log" 2>&1 </dev/null &
    pid=$!
    echo "$pid" > "$dir/pid"
    if wait_port "$pid" "$port"; then
        echo "$port"
        return 0
    fi
    echo "fbserver: the server did not start; see $dir/server.log" >&2
    stop "$dir"
    exit 1
}

# True while the process that started at $2 runs under pid $1.
same_process() { alive "$1" && [ -n "$2" ] && [ "${STAT[19]}" = "$2" ]; }

gone() { ! alive "$1"; }

# Ends the server once it is known as this folder's: TERM, then KILL after 5 s; returns once it has
# exited, so its port is free. A server shutting down closes its lock files before it exits: it is
# followed by its pid and start time from then on, never taken for another process.
stop() {
    local dir=$1 pid signal since=
    check_state_dir "$dir"
    [ -d "$dir" ] || return 0
    dir=$(cd "$dir" && pwd -P)
    if ! find_server "$dir"; then
        drop_stale_pid "$dir"
        return 0
    fi
    pid=$SERVER_PID
    read_stat "$pid" && since=${STAT[19]}
    for signal in TERM KILL; do
        same_process "$pid" "$since" || break
        kill -"$signal" "$pid" 2>/dev/null || true
        poll 5 gone "$pid" || true
    done
    rm -f "$dir/pid"
}

case "${1:-}" in
    start) start "${2:?state folder}" ;;
    stop) stop "${2:?state folder}" ;;
    *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
