#!/usr/bin/env bash
# A private Firebird 3 server for trying several workstations and for the concurrency tests; no
# system service is touched.
#   scripts/fbserver.sh start STATE_DIR   starts it on a free port of 127.0.0.1 and prints the port
#   scripts/fbserver.sh stop STATE_DIR    stops it; a later start in the same folder uses the same port
# STATE_DIR holds its own configuration, security database (with the connection user of the
# setting: TOLVEK_DB_USER / TOLVEK_DB_PASSWORD, default tav / 9371), lock folder, log and pid, and
# nothing else: a folder that holds anything more (a data folder, say) is refused, never cleared.
set -euo pipefail

FB_ROOT=${FB_ROOT:-$(dirname "$(find /usr/lib -path '*/firebird/3.0/firebird.msg' -print -quit 2>/dev/null)")}
FB_SERVER=${FB_SERVER:-/usr/sbin/firebird}
FB_SECURITY=${FB_SECURITY:-/var/lib/firebird/3.0/system/security3.fdb}

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Everything start puts into a state folder; firebird.log is the server's own.
STATE_ENTRIES="firebird.msg plugins intl plugins.conf lib UDF security3.fdb firebird.conf firebird.log
port pid isql.log server.log lock tmp"

# Refuses (exit 1) a folder holding an entry that start did not make. A missing or empty folder is fine.
check_state_dir() {
    local dir=$1 entry name
    [ -d "$dir" ] || return 0
    for entry in "$dir"/* "$dir"/.[!.]* "$dir"/..?*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        name=${entry##*/}
        case " $(echo $STATE_ENTRIES) " in
            *" $name "*) ;;
            *)
                echo "fbserver: $dir holds files this script did not make (e.g. $name); nothing was changed." >&2
                echo "fbserver: give it a state folder of its own, such as $dir/.server (as ./run.sh server $dir uses)." >&2
                exit 1 ;;
        esac
    done
}

# Removes what start made in the folder, entry by entry (links themselves, never what they point at).
clear_state_dir() {
    local dir=$1 name
    for name in $STATE_ENTRIES; do
        rm -rf "${dir:?}/$name"
    done
}

start() {
    local dir=$1
    [ -x "$FB_SERVER" ] || { echo "fbserver: $FB_SERVER missing (apt-get install firebird3.0-server)" >&2; exit 1; }
    [ -f "$FB_ROOT/firebird.msg" ] || { echo "fbserver: Firebird root files not found" >&2; exit 1; }
    check_state_dir "$dir"
    if [ -f "$dir/pid" ] && kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
        cat "$dir/port"
        return 0
    fi
    # Stopped earlier: back on the same port, as a server restarted under running programs.
    if [ -f "$dir/firebird.conf" ] && [ -f "$dir/port" ] && port_free "$(cat "$dir/port")"; then
        launch "$(cd "$dir" && pwd)" "$(cat "$dir/port")"
        return 0
    fi
    [ -d "$dir" ] && clear_state_dir "$dir"
    mkdir -p "$dir/lock" "$dir/tmp"
    dir=$(cd "$dir" && pwd)
    local f
    for f in firebird.msg plugins intl plugins.conf lib UDF; do
        [ -e "$FB_ROOT/$f" ] && ln -s "$FB_ROOT/$f" "$dir/$f"
    done
    cp "$FB_SECURITY" "$dir/security3.fdb"
    local port
    for _ in $(seq 1 50); do
        port=$((20000 + RANDOM % 20000))
        port_free "$port" && break
    done
    cat > "$dir/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
ServerMode = Super
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
CONF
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

launch() {
    local dir=$1 port=$2
    FIREBIRD=$dir FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp setsid "$FB_SERVER" >>"$dir/server.log" 2>&1 </dev/null &
    echo $! > "$dir/pid"
    for _ in $(seq 1 100); do
        if ! port_free "$port"; then
            echo "$port"
            return 0
        fi
        kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
        sleep 0.1
    done
    echo "fbserver: the server did not start; see $dir/server.log" >&2
    stop "$dir"
    exit 1
}

stop() {
    local dir=$1 pid
    check_state_dir "$dir"
    [ -f "$dir/pid" ] || return 0
    pid=$(cat "$dir/pid")
    if kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/pid"
}

case "${1:-}" in
    start) start "${2:?state folder}" ;;
    stop) stop "${2:?state folder}" ;;
    *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
