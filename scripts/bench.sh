#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in release mode and runs them all (or those named).
# Example: scripts/bench.sh bench_store
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then
  mapfile -t benches < <(find build/release/bench -type f -executable -name 'bench_*' -printf '%f\n' | sort)
fi
for b in "${benches[@]}"; do
  echo "== $b"
  "$(find build/release/bench -type f -name "$b" | head -1)" --benchmark_min_time=0.2
done
