#!/usr/bin/env bash
# Builds everything and runs every test with no display; exits non-zero on any failure.
set -euo pipefail
CARE_ROOT=$(cd "$(dirname "$0")" && pwd)
. "$CARE_ROOT/scripts_common.sh"
care_install_packages
export QT_QPA_PLATFORM=offscreen
care_build build
# One private Firebird server for the concurrency tests, stopped however the run ends.
SERVER_DIR=$(mktemp -d)
trap '"$CARE_ROOT/scripts/fbserver.sh" stop "$SERVER_DIR/server"; rm -rf "$SERVER_DIR"' EXIT
TOLVEK_TEST_SERVER="127.0.0.1/$("$CARE_ROOT/scripts/fbserver.sh" start "$SERVER_DIR/server")"
export TOLVEK_TEST_SERVER
(cd "$CARE_ROOT/build" && ctest --output-on-failure -j"$(nproc)")
# Built once more with Clang, warnings as errors, and with AddressSanitizer and UndefinedBehaviorSanitizer;
# the tests run once more on it. One build serves both checks: the code must build with both compilers,
# and the sanitizers find what the first run cannot. LeakSanitizer checks our code; the Firebird
# client's own process-long caches are suppressed by name. -O1 and line tables only: the level the
# sanitizers are made for, and traces with file and line.
# Each folder is one batch here, so two file-scope names of a folder that would meet in any batch of
# the first build meet now, whichever files a change adds.
care_build build-asan -DCARE_SANITIZE=ON -DCARE_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
(cd "$CARE_ROOT/build-asan" && LSAN_OPTIONS=suppressions="$CARE_ROOT/tests/lsan.supp":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j"$(nproc)")
