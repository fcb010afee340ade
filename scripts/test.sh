#!/usr/bin/env bash
# Installs what is missing, builds every target with warnings as errors, and runs every test.
# Extra arguments go to ctest (for example: -L unit, -R Store).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)" --timeout 300 "$@"
