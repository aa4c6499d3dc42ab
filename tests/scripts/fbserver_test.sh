#!/usr/bin/env bash
# fbserver_test.sh SCRIPT SETUP: the server script given a data folder removes nothing and names the
# state folder to use; its own state folder starts, stops and starts again.
set -uo pipefail
script=$1 setup=$2
work=$(mktemp -d)
trap 'bash "$script" stop "$work/data/.server" >/dev/null 2>&1; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$setup" "$work/data" >/dev/null || fail "setup"
echo "a note" > "$work/data/.hidden-note"
snapshot() { (cd "$work/data" && find . -path ./.server -prune -o -type f -print0 | sort -z | xargs -0 sha1sum); }
before=$(snapshot)
[ "$(echo "$before" | wc -l)" -ge 9 ] || fail "the data folder is not as expected: $before"

for command in start stop; do
    if out=$(bash "$script" "$command" "$work/data" 2>&1); then
        fail "$command on a data folder succeeded: $out"
    fi
    case "$out" in *"$work/data/.server"*) ;; *) fail "$command does not name the state folder: $out" ;; esac
    [ "$(snapshot)" = "$before" ] || fail "$command on a data folder changed it"
done

# A state folder holding a file of someone else's is refused too.
mkdir -p "$work/other" && echo keep > "$work/other/keep.txt"
bash "$script" start "$work/other" >/dev/null 2>&1 && fail "start on a folder with a stranger's file succeeded"
[ "$(cat "$work/other/keep.txt")" = keep ] || fail "a stranger's file was changed"

# Its own folder: started, stopped, started again on the same port; the data folder untouched.
port=$(bash "$script" start "$work/data/.server") || fail "start on the state folder"
bash "$script" stop "$work/data/.server" || fail "stop"
again=$(bash "$script" start "$work/data/.server") || fail "second start"
[ "$port" = "$again" ] || fail "restarted on another port: $port, $again"
bash "$script" stop "$work/data/.server" || fail "second stop"
[ "$(snapshot)" = "$before" ] || fail "the data folder changed while its server ran"
echo "fbserver script: ok"
