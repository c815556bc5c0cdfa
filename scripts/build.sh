#!/usr/bin/env bash
# Configures and builds glyphstrip in build/ (or $GLYPHSTRIP_BUILD_DIR), with warnings as errors,
# with the test suite and the benchmarks unless the options given turn them off.
#   scripts/build.sh [--target TARGET] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${GLYPHSTRIP_BUILD_DIR:-build}
target=()
if [ "${1:-}" = "--target" ]; then
    target=(--target "$2")
    shift 2
fi
cmake -S . -B "$build_dir" -G Ninja -DGLYPHSTRIP_WERROR=ON -DGLYPHSTRIP_TESTS=ON \
    -DGLYPHSTRIP_BENCHMARKS=ON "$@" >/dev/null
cmake --build "$build_dir" "${target[@]}"
