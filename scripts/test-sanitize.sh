#!/usr/bin/env bash
# The checked run of CI: builds the core, the command line, their tests and the fuzz targets
# with AddressSanitizer + UndefinedBehaviorSanitizer (scripts/check-build.sh) and runs those
# tests and the replay of every fuzz corpus. Any sanitizer report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check-build.sh
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:suppressions=$PWD/fuzz/asan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "${KQ_CHECK_DIR:-build-check}" --output-on-failure -j "$(nproc)" --timeout 600
