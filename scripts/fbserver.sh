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

FB_ROOT=${FB_ROOT:-$(dirname "$(find /usr/lib -path '*/firebird/3.0/firebird.msg' -print -quit 2>/dev/null)")}
FB_SERVER=${FB_SERVER:-/usr/sbin/firebird}
FB_SECURITY=${FB_SECURITY:-/var/lib/firebird/3.0/system/security3.fdb}
SERVER_BINARY=$(readlink -f "$FB_SERVER") || true

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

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

# Removes what start made in the folder, entry by entry (links themselves, never what they point at).
clear_state_dir() {
    local dir=$1 name
    for name in $STATE_ENTRIES; do
        rm -rf "${dir:?}/$name"
    done
}

# True while the process exists and has not exited (a zombie has already closed its port).
alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# The device and inode of the files that only this folder's server holds open: its lock folder
# (FIREBIRD_LOCK) and its log (its stderr). A rename keeps them open under the same inode, while the
# environment and the paths the server was started with name the old place, which may since be another
# folder. The security database is left out: another server may attach it as a database.
own_files() {
    find "$1/lock" "$1/server.log" -xdev -type f -printf '%D:%i\n' 2>/dev/null || true
}

# True when the process runs the server binary and holds one of FILES (own_files lines) open. After a
# reboot a pid may name any process; another user's process keeps its links unreadable and is never
# taken for ours.
holds_files() {
    local pid=$1 files=$2 exe held
    [ -n "$files" ] || return 1
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || return 1
    # A server whose package was upgraded under it still runs the replaced file.
    [ "$exe" = "$SERVER_BINARY" ] || [ "$exe" = "$SERVER_BINARY (deleted)" ] || return 1
    held=$(stat -L -c '%d:%i' "/proc/$pid/fd/"* 2>/dev/null) || true
    [ -n "$held" ] && grep -qxF -f <(printf '%s\n' "$files") <<<"$held"
}

# Prints the pid of this folder's server: the one the pid file names when it is, otherwise any server
# process that holds the folder's files (a pid file lost or overwritten).
server_pid() {
    local dir=$1 files pid
    files=$(own_files "$dir")
    [ -n "$files" ] || return 1
    pid=$(cat "$dir/pid" 2>/dev/null) || pid=
    if [[ $pid =~ ^[1-9][0-9]{0,9}$ ]] && holds_files "$pid" "$files"; then
        echo "$pid"
        return 0
    fi
    for pid in /proc/[1-9]*; do
        pid=${pid#/proc/}
        holds_files "$pid" "$files" && { echo "$pid"; return 0; }
    done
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
    local port
    port=$(sed -n 's/^RemoteServicePort = \([1-9][0-9]\{0,4\}\)$/\1/p' "$1/firebird.conf" 2>/dev/null | head -n 1) || true
    [ -n "$port" ] && echo "$port"
}

# Waits (at most 60 s: a loaded machine starts it slowly) for the port to answer while the process runs.
wait_port() {
    local pid=$1 port=$2
    for _ in $(seq 1 600); do
        port_free "$port" || return 0
        alive "$pid" || return 1
        sleep 0.1
    done
    return 1
}

start() {
    local dir=$1 pid port
    [ -x "$FB_SERVER" ] || { echo "fbserver: $FB_SERVER missing (apt-get install firebird3.0-server)" >&2; exit 1; }
    [ -f "$FB_ROOT/firebird.msg" ] || { echo "fbserver: Firebird root files not found" >&2; exit 1; }
    check_state_dir "$dir"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd -P)
    [ -f "$dir/$MARKER" ] || echo "State folder of scripts/fbserver.sh: start and stop remove what they made here." > "$dir/$MARKER"
    if pid=$(server_pid "$dir"); then
        # Running already: the port is the one its configuration gives it; a lost port file is written again.
        port=$(conf_port "$dir") || { echo "fbserver: the server of $dir runs (pid $pid) but its firebird.conf names no port; stop it with: $0 stop $dir" >&2; exit 1; }
        wait_port "$pid" "$port" || { echo "fbserver: the server of $dir runs (pid $pid) but does not answer on port $port; see $dir/server.log" >&2; exit 1; }
        [ "$(cat "$dir/port" 2>/dev/null)" = "$port" ] || echo "$port" > "$dir/port"
        [ "$(cat "$dir/pid" 2>/dev/null)" = "$pid" ] || echo "$pid" > "$dir/pid"
        # Its lock folder is looked up by the path it was started with, which a rename took away.
        grep -qzxF -- "FIREBIRD=$dir" "/proc/$pid/environ" 2>/dev/null ||
            echo "fbserver: the server of $dir (pid $pid) was started before the folder was renamed and opens no further database until restarted: $0 stop $dir, then $0 start $dir" >&2
        echo "$port"
        return 0
    fi
    drop_stale_pid "$dir"
    # Stopped earlier (the port file is written last, once set up): back on the same port, as a server
    # restarted under running programs.
    if [ -f "$dir/port" ] && port=$(conf_port "$dir") && port_free "$port"; then
        [ "$(cat "$dir/port")" = "$port" ] || echo "$port" > "$dir/port"
        write_conf "$dir" "$port"
        launch "$dir" "$port"
        return 0
    fi
    clear_state_dir "$dir"
    mkdir -p "$dir/lock" "$dir/tmp"
    local f
    for f in firebird.msg plugins intl plugins.conf lib UDF; do
        [ -e "$FB_ROOT/$f" ] && ln -s "$FB_ROOT/$f" "$dir/$f"
    done
    cp "$FB_SECURITY" "$dir/security3.fdb"
    for _ in $(seq 1 50); do
        port=$((20000 + RANDOM % 20000))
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
    cat > "$1/firebird.conf" <<CONF
RemoteServicePort = $2
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $1/security3.fdb
ServerMode = Super
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
CONF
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

# The start time of a process (clock ticks after boot): with its pid, it names that one process.
started_at() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    # The fields after the command: state is the 3rd field of the line, starttime the 22nd.
    set -- $stat
    echo "${20}"
}

# Ends the server once it is known as this folder's: TERM, then KILL after 5 s; returns once it has
# exited, so its port is free. A server shutting down closes its lock files before it exits: it is
# followed by its pid and start time from then on, never taken for another process.
stop() {
    local dir=$1 pid signal since
    check_state_dir "$dir"
    [ -d "$dir" ] || return 0
    dir=$(cd "$dir" && pwd -P)
    if ! pid=$(server_pid "$dir"); then
        drop_stale_pid "$dir"
        return 0
    fi
    since=$(started_at "$pid") || since=
    for signal in TERM KILL; do
        alive "$pid" && [ -n "$since" ] && [ "$(started_at "$pid" || true)" = "$since" ] || break
        kill -"$signal" "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            alive "$pid" || break
            sleep 0.1
        done
    done
    rm -f "$dir/pid"
}

case "${1:-}" in
    start) start "${2:?state folder}" ;;
    stop) stop "${2:?state folder}" ;;
    *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
