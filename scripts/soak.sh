#!/usr/bin/env bash
# The soak run: every vehicle in Level1, and the other scenes, ridden headless with changing random input for
# MINUTES of game time each (default 30), checked every game minute for a non-finite or fallen vehicle, memory
# growth and warnings (see SoakMonitor). Prints each run's summary; exits non-zero if any run found a fault.
#   scripts/soak.sh [MINUTES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
seed=${2:-1}
bin=build/ci/app/stuntlane
[ -x "$bin" ] || { cmake --preset ci >/dev/null && cmake --build --preset ci -j8 --target stuntlane; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
frames=$((minutes * 3600))

runs=()
for car in 1 2 3 4 5 6 7 8 9 10; do runs+=("Level1 $car"); done
runs+=("TestGround 5" "Demo 5")

printf '%s\n' "${runs[@]}" | xargs -P 4 -L 1 bash -c '
  scene=$0; car=$1
  log='"$out"'/$scene-$car.log
  # The level holds its clock behind the objective dialog until its OK button is pressed.
  extra=""; [ "$scene" = Level1 ] && extra="--set C_Level=1 --click OkButton@1"
  if '"$bin"' --headless --scene "$scene" $extra --set SelectedCar=$car --soak $(('"$seed"' + car)) --frames '"$frames"' \
       --data-dir '"$out"'/data-$scene-$car >"$log" 2>&1; then status=ok; else status=FAILED; fi
  echo "$scene vehicle $car: $status: $(grep -o "soak: .*" "$log" | tail -1)"
  [ $status = ok ]' && ok=1 || ok=0
grep -h "\] warning:\|\] error:" "$out"/*.log | sed 's/frame [0-9]*/frame N/' | sort | uniq -c | sort -rn | head -10 || true
[ $ok = 1 ]
