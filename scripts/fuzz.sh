#!/usr/bin/env bash
# Fuzzes the readers of outside input for a chosen time each, one core, in the checked
# build (scripts/check-build.sh).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 60 seconds, every fuzz_* target
#
# Each target starts from fuzz/corpus/<target>/ and works on a copy in
# build-check/fuzz-work/<target>/; crashes, leaks and out-of-memory inputs are written to
# build-check/fuzz-findings/<target>/. New inputs worth keeping can be merged back into the
# committed corpus with: <target> -merge=1 fuzz/corpus/<target> build-check/fuzz-work/<target>
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
shift || true
BUILD_DIR="${KQ_CHECK_DIR:-build-check}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
bash scripts/check-build.sh "${targets[@]}"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# fuzz/*.supp: faults of the .xls library, explained there.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:suppressions=$PWD/fuzz/asan.supp}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}"
status=0
for t in "${targets[@]}"; do
    work="$BUILD_DIR/fuzz-work/$t"
    findings="$BUILD_DIR/fuzz-findings/$t"
    mkdir -p "$work" "$findings"
    echo "== $t: ${SECONDS_EACH}s"
    # A reader may hold 64 MiB plus the rows it accepts; anything near the limits below is a
    # finding. Inputs stay small so that every run explores structure, not volume.
    if ! "$BUILD_DIR/fuzz/$t" "$work" "fuzz/corpus/$t" -max_total_time="$SECONDS_EACH" \
        -rss_limit_mb=1024 -malloc_limit_mb=256 -max_len=65536 -timeout=10 \
        -artifact_prefix="$findings/" -print_final_stats=1 2>"$BUILD_DIR/fuzz-work/$t.log"; then
        echo "   finding: see $findings and $BUILD_DIR/fuzz-work/$t.log"
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^stat::new_units_added|^stat::peak_rss_mb' \
        "$BUILD_DIR/fuzz-work/$t.log" | sed 's/^/   /' || true
done
exit $status
