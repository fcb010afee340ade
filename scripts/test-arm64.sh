#!/usr/bin/env bash
# Proves the code on the phones' processor: cross-builds engine, game, tests and benchmarks for ARM64 with
# warnings as errors, runs the unit and scene tests and the command-line (e2e) runs that need no GL under
# qemu's user-mode emulator, and compares scripted rides of four vehicles on ARM64 and x86-64.
# Installs what is missing first (scripts/install-arm64-deps.sh). Extra arguments go to ctest.
#
# Left out under emulation, with the reason:
#   - death tests, the settings-file tests that fork a child and the main-menu test that opens the store page (a
#     link is opened by a child process): fork() under qemu-user 7.2 hangs the child;
#   - the OpenAL loopback tests: they hang in OpenAL's device under qemu-user (they pass natively);
#   - the sound generators' tests (tool time, not the game): each takes over 5 minutes under emulation;
#   - the render tests: no GL under emulation.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/install-arm64-deps.sh

jobs=${ARM64_JOBS:-4}
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"

# Ways of testing that the emulator cannot run (see above).
skip='DeathTest|^MainMenu\.ButtonsCashExitAndPlay$|SettingsFile\.(Unwritable|EveryReturnedWrite|ReadOnlyStart)|^Loopback\.|^SoundSynth\.'
ctest --preset arm64 -j "$jobs" --timeout 600 -L 'unit|scene|e2e' -E "$skip" "$@"

# The same rides on both processors: a car, a motorbike and two bicycles, each accelerating, turning, hopping or
# braking and restarting. Our code is built without floating-point contraction on both (see the top
# CMakeLists.txt); Debian's arm64 physics library is not, so a long ride may drift in the last bits. The result
# says, per vehicle, whether the rides agree to the printed digit (an angle of 360.0 counts as 0.0).
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs" --target stuntlane
ride() {
  local car=$1
  shift
  "$@" --headless --scene TestGround --set SelectedCar="$car" --frames 600 --hold w:0-400 --hold d:200-260 \
    --hold space:300-301 --hold R:500-505 --trace selected --data-dir "$(mktemp -d)" 2>&1 | grep trace |
    sed 's/ 360\.0\([,)]\)/ 0.0\1/g'
}
for car in 2 5 8 10; do
  x86=$(ride "$car" build/ci/app/stuntlane)
  arm=$(ride "$car" qemu-aarch64-static -L /usr/aarch64-linux-gnu build/arm64/app/stuntlane)
  if [ "$x86" = "$arm" ]; then
    echo "vehicle $car: the ride is the same on ARM64 and x86-64 ($(echo "$x86" | wc -l) trace lines)"
  else
    first=$( (diff <(echo "$x86") <(echo "$arm") || true) | sed -n -E 's/^< .*frame ([0-9]+):.*/\1/p' | head -1)
    echo "vehicle $car: the rides first differ at frame $first of 600"
  fi
done
echo "test-arm64: $(( $(date +%s) - start )) s"
