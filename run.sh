#!/usr/bin/env bash
# ./run.sh [tolvek|dravol|quenbar] [args...]  builds and starts a program on the demo data in demo/
# ./run.sh setup DIR [--demo]                  runs the setup tool
# ./run.sh server [DIR]                        serves DIR (default demo/) from a private Firebird server
# ./run.sh stop-server [DIR]                   stops it
set -euo pipefail
CARE_ROOT=$(cd "$(dirname "$0")" && pwd)
. "$CARE_ROOT/scripts_common.sh"
care_install_packages
care_build build
BIN="$CARE_ROOT/build/bin"
prog=${1:-tolvek}
[ $# -gt 0 ] && shift
if [ "$prog" = setup ]; then
    exec "$BIN/tolvek-setup" "$@"
fi
if [ ! -d "$CARE_ROOT/demo" ]; then
    "$BIN/tolvek-setup" "$CARE_ROOT/demo" --demo
fi
case "$prog" in
    server)
        dir=$(cd "${1:-$CARE_ROOT/demo}" && pwd)
        port=$("$CARE_ROOT/scripts/fbserver.sh" start "$dir/.server")
        # The workstations' copy of Tolvek.INI names the files through the server.
        line=$(head -n 1 "$dir/Tolvek.INI" | tr -d '\r')
        case "$line" in /*) ;; *) line="$dir/$line" ;; esac
        mkdir -p "$dir/workstation"
        printf '127.0.0.1/%s:%s\r\n' "$port" "$line" > "$dir/workstation/Tolvek.INI"
        [ -f "$dir/photo00.jpg" ] && cp "$dir/photo00.jpg" "$dir/workstation/"
        echo "Firebird server on 127.0.0.1/$port serving $dir"
        echo "Workstations start in $dir/workstation, e.g. (cd $dir/workstation && $BIN/tolvek) &"
        echo "Stop it with: $0 stop-server $dir"
        exit 0 ;;
    stop-server)
        dir=$(cd "${1:-$CARE_ROOT/demo}" && pwd)
        exec "$CARE_ROOT/scripts/fbserver.sh" stop "$dir/.server" ;;
    tolvek|dravol|quenbar) ;;
    *) echo "unknown program: $prog (tolvek, dravol, quenbar or setup)" >&2; exit 2 ;;
esac
if [ ! -x "$BIN/$prog" ]; then
    echo "$prog is not built yet; the demo data is in $CARE_ROOT/demo"
    exit 0
fi
cd "$CARE_ROOT/demo"
exec "$BIN/$prog" "$@"
