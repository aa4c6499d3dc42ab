#!/usr/bin/env bash
# Builds everything and runs every test with no display; exits non-zero on any failure.
set -euo pipefail
CARE_ROOT=$(cd "$(dirname "$0")" && pwd)
. "$CARE_ROOT/scripts_common.sh"
care_install_packages
export QT_QPA_PLATFORM=offscreen
care_build build
(cd "$CARE_ROOT/build" && ctest --output-on-failure -j"$(nproc)")
# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
# The Firebird client keeps process-long caches that LeakSanitizer would report.
care_build build-asan -DCARE_SANITIZE=ON -DCARE_BENCH=OFF
(cd "$CARE_ROOT/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j"$(nproc)")
