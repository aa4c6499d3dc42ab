#!/usr/bin/env bash
# ./run.sh [tolvek|dravol|quenbar] [args...]  builds and starts a program on the demo data in demo/
# ./run.sh setup DIR [--demo]                  runs the setup tool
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
    tolvek|dravol|quenbar) ;;
    *) echo "unknown program: $prog (tolvek, dravol, quenbar or setup)" >&2; exit 2 ;;
esac
if [ ! -x "$BIN/$prog" ]; then
    echo "$prog is not built yet; the demo data is in $CARE_ROOT/demo"
    exit 0
fi
cd "$CARE_ROOT/demo"
exec "$BIN/$prog" "$@"
