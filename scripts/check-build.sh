#!/usr/bin/env bash
# Configures and builds the checked build into build-check/ (or $KQ_CHECK_DIR): clang with
# AddressSanitizer + UndefinedBehaviorSanitizer and the libFuzzer targets, without the GUI.
# Extra arguments are build targets (default: everything of that build).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${KQ_CHECK_DIR:-build-check}"
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
    LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKQ_SANITIZE=ON -DKQ_FUZZ=ON -DKQ_GUI=OFF "${LAUNCHER[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" -j "$(nproc)" "${targets[@]}"
