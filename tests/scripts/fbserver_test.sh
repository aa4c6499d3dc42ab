#!/usr/bin/env bash
# fbserver_test.sh SCRIPT SETUP: the server script removes nothing of a folder it did not make and
# names the state folder to use; it signals no process it did not start for that folder; its own
# state folder starts, stops and starts again on the same port, also after it was renamed while its
# server ran; what it runs to find and follow its server does not grow with the machine's processes.
set -uo pipefail
script=$1 setup=$2
work=$(mktemp -d)
sleep 300 &
sleeper=$!
crowd=
cleanup() {
    local s
    for s in "$work/data/.server" "$work/elsewhere" "$work/first" "$work/moved"; do bash "$script" stop "$s" >/dev/null 2>&1; done
    kill "$sleeper" $crowd 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
answers_now() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# The process exists and has not exited (a zombie has closed its port and waits to be reaped).
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
# The processes started for the state folder $1 (the script starts a server with FIREBIRD=$1).
started_for() { grep -lzxF -- "FIREBIRD=$1" /proc/[1-9]*/environ 2>/dev/null; }
answers() {
    for _ in $(seq 1 100); do
        answers_now "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Folders that are not the script's: a data folder, one with a stranger's file, one whose entries
# are named like the script's own (tmp/, lib/, lock/) holding the user's files.
"$setup" "$work/data" >/dev/null || fail "setup"
echo "a note" > "$work/data/.hidden-note"
[ "$(find "$work/data" -type f | wc -l)" -ge 9 ] || fail "the data folder is not as expected"
mkdir -p "$work/other" && echo keep > "$work/other/keep.txt"
mkdir -p "$work/named/tmp" "$work/named/lib" "$work/named/lock"
echo draft > "$work/named/tmp/draft.txt"
printf 'ELF\0\1\2' > "$work/named/lib/mine.so"
echo held > "$work/named/lock/held"
for folder in data other named; do
    cp -a "$work/$folder" "$work/before-$folder"
    for command in start stop; do
        if out=$(bash "$script" "$command" "$work/$folder" 2>&1); then
            fail "$command on $folder succeeded: $out"
        fi
        case "$out" in *"$work/$folder/.server"*) ;; *) fail "$command on $folder does not name the state folder: $out" ;; esac
        diff -r "$work/before-$folder" "$work/$folder" >/dev/null || fail "$command on $folder changed it"
    done
done

# Its own folder: started; a running server's port file lost or garbled gives the same port.
state=$work/data/.server
port=$(bash "$script" start "$state") || fail "start on the state folder"
answers "$port" || fail "port $port does not answer"
for damage in missing garbled; do
    case $damage in
        missing) rm -f "$state/port" ;;
        garbled) echo "x9" > "$state/port" ;;
    esac
    again=$(bash "$script" start "$state") || fail "start with the port file $damage"
    { [ "$again" = "$port" ] && answers "$port"; } || fail "port file $damage: $again, not $port"
done
# Stopped (the port is free on return) and started again on the same port.
bash "$script" stop "$state" || fail "stop"
answers_now "$port" && fail "port $port still answers after stop"
again=$(bash "$script" start "$state") || fail "second start"
[ "$port" = "$again" ] || fail "restarted on another port: $port, $again"
bash "$script" stop "$state" || fail "second stop"

# The commands and processes one run of the script makes, as "COMMANDS PROCESSES" (its own bash left
# out); a program it starts is let go at its start, so the server runs on untraced.
traced() {
    strace -f -qq -b execve -e trace=execve,fork,vfork,clone,clone3 -e signal=none -o "$work/trace" \
        bash "$script" "$@" >"$work/traced.out" || return 1
    echo "$(($(grep -c 'execve(' "$work/trace") - 1)) $(grep -c -e 'clone' -e 'fork(' "$work/trace")"
}
# A start after a stop, and a stop that finds the server without its pid file: both look through the
# machine's processes. Their costs go into the array named $1.
costs() {
    local -n into=$1
    local cost
    cost=$(traced start "$state") || fail "start under strace"
    [ "$(cat "$work/traced.out")" = "$port" ] || fail "start under strace printed $(cat "$work/traced.out")"
    into+=("$cost")
    rm -f "$state/pid"
    cost=$(traced stop "$state") || fail "stop under strace"
    answers_now "$port" && fail "port $port still answers after a stop under strace"
    into+=("$cost")
}
# Among many more processes, as on a busy machine, each costs the same but for a few processes.
more=250
if strace -f -qq -o /dev/null true 2>/dev/null; then
    alone=() crowded=()
    costs alone
    # Children of one process, forked without a program of their own (a fork is slow on a loaded
    # machine, a program start slower); the process ends them as it ends.
    exec {crowd_ready}< <(perl -e '$SIG{TERM} = sub { kill "KILL", @idle; exit };
        for (1 .. $ARGV[0]) { my $pid = fork // die "fork: $!"; if (!$pid) { sleep 300; exit } push @idle, $pid }
        $| = 1; print "ready\n"; sleep 300' "$more")
    crowd=$!
    read -r ready <&"$crowd_ready"
    exec {crowd_ready}<&-
    [ "$ready" = ready ] || fail "$more more processes did not start"
    costs crowded
    kill "$crowd"
    runs=(start stop)
    for i in 0 1; do
        read -r commands processes <<<"${alone[i]}"
        read -r more_commands more_processes <<<"${crowded[i]}"
        ((more_commands <= commands + 2 && more_processes <= processes + 3)) ||
            fail "${runs[i]} ran $more_commands commands in $more_processes processes among $more more processes, $commands in $processes without"
    done
else
    echo "fbserver script: strace cannot trace here; its cost among many processes was not counted" >&2
fi

# A pid file naming a live process that is not this folder's server (a number reused after a
# reboot): a sleep of the test's own, the server of another state folder. start drops it and starts
# the server, stop drops it; neither signals that process.
other_port=$(bash "$script" start "$work/elsewhere") || fail "start of another state folder"
for stranger in "$sleeper" "$(cat "$work/elsewhere/pid")"; do
    for command in start stop; do
        echo "$stranger" > "$state/pid"
        out=$(bash "$script" "$command" "$state" 2>/dev/null) || fail "$command with the stale pid $stranger"
        if [ "$command" = start ]; then
            { [ "$out" = "$port" ] && answers "$port"; } || fail "start with the stale pid $stranger printed $out"
            [ "$(cat "$state/pid")" != "$stranger" ] || fail "start kept the stale pid $stranger"
            bash "$script" stop "$state" || fail "stop after a start over a stale pid"
            answers_now "$port" && fail "the server started over a stale pid still answers after stop"
        fi
        [ ! -e "$state/pid" ] || fail "$command left the pid file behind"
        kill -0 "$stranger" 2>/dev/null || fail "$command signalled the stale pid $stranger"
    done
done

# A state folder renamed while its server runs: start finds that server (whatever the pid file names),
# prints its port and starts no second one; stop ends it, never the other folder's server nor the
# sleep; started again, it serves from the new name on the same port.
other_server=$(cat "$work/elsewhere/pid")
renamed_port=$(bash "$script" start "$work/first") || fail "start before the rename"
server=$(cat "$work/first/pid")
mv "$work/first" "$work/moved"
for pid_file in kept missing sleeper other-server; do
    case $pid_file in
        missing) rm -f "$work/moved/pid" ;;
        sleeper) echo "$sleeper" > "$work/moved/pid" ;;
        other-server) echo "$other_server" > "$work/moved/pid" ;;
    esac
    out=$(bash "$script" start "$work/moved" 2>/dev/null) || fail "start after the rename, pid file $pid_file"
    [ "$out" = "$renamed_port" ] || fail "start after the rename (pid file $pid_file) printed $out, not $renamed_port"
    [ "$(cat "$work/moved/pid")" = "$server" ] || fail "start after the rename (pid file $pid_file) did not name its server"
    [ -z "$(started_for "$work/moved")" ] || fail "start after the rename (pid file $pid_file) started a second server"
done
echo "$other_server" > "$work/moved/pid"
bash "$script" stop "$work/moved" || fail "stop after the rename"
running "$server" && fail "stop after the rename left its server running"
answers_now "$renamed_port" && fail "port $renamed_port still answers after the renamed folder's stop"
kill -0 "$sleeper" 2>/dev/null || fail "the renamed folder's start or stop signalled the sleep"
running "$other_server" || fail "the renamed folder's start or stop ended the other folder's server"
again=$(bash "$script" start "$work/moved") || fail "start of the renamed folder after its stop"
[ "$again" = "$renamed_port" ] || fail "the renamed folder restarted on another port: $again, not $renamed_port"
cp -r "$work/before-data" "$work/probe"
out=$(echo "select 'served' from rdb\$database;" | isql-fb -q -user "${TOLVEK_DB_USER:-tav}" \
    -password "${TOLVEK_DB_PASSWORD:-9371}" "127.0.0.1/$again:$work/probe/NAMEDATA.FDB" 2>&1)
case $out in *served*) ;; *) fail "the renamed folder's server does not serve after a restart: $out" ;; esac
bash "$script" stop "$work/moved" || fail "stop of the renamed folder"

answers_now "$other_port" || fail "the other state folder's server stopped answering"
bash "$script" stop "$work/elsewhere" || fail "stop of another state folder"

diff -r -x .server "$work/before-data" "$work/data" >/dev/null || fail "the data folder changed while its server ran"
echo "fbserver script: ok"
