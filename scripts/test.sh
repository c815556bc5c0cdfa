#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DGLYPHSTRIP_TESTS=ON
ctest --test-dir "${GLYPHSTRIP_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
