#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test headless; then the checked run: the core
# and command-line tests and the fuzz corpus replay under AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/test-sanitize.sh; KQ_SKIP_SANITIZE=1 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
ctest --test-dir "${KQ_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 300
if [ "${KQ_SKIP_SANITIZE:-0}" != 1 ]; then
    bash scripts/test-sanitize.sh
fi
