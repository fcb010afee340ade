#!/usr/bin/env bash
# Proves the code on the phones' processor: cross-builds engine, game, tests and benchmarks for ARM64 with
# warnings as errors, runs the unit and scene tests and the command-line (e2e) runs that need no GL under
# qemu's user-mode emulator, and checks that every vehicle's scripted ride is the same on ARM64 and x86-64.
# Bullet is built from Debian's source without floating-point contraction first (scripts/build-arm64-bullet.sh).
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
# Bullet built here without floating-point contraction, as on the phone (see the script), in place of Debian's.
ARM64_JOBS=$jobs scripts/build-arm64-bullet.sh
cmake --preset arm64 -DCMAKE_PREFIX_PATH="$PWD/build/arm64-bullet" -U __pkg_config_checked_BULLET \
  -U 'pkgcfg_lib_BULLET_*' >/dev/null
cmake --build --preset arm64 -j "$jobs"

# Ways of testing that the emulator cannot run (see above).
skip='DeathTest|^MainMenu\.ButtonsCashExitAndPlay$|SettingsFile\.(Unwritable|EveryReturnedWrite|ReadOnlyStart)|^Loopback\.|^SoundSynth\.'
ctest --preset arm64 -j "$jobs" --timeout 600 -L 'unit|scene|e2e' -E "$skip" "$@"

# The same rides on both processors, one per vehicle (four cars, three motorbikes, three bicycles), each
# accelerating, turning, hopping or braking and restarting. Everything, Bullet included, is built without
# floating-point contraction, so they must agree to the printed digit (an angle of 360.0 counts as 0.0).
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs" --target stuntlane
ride() {
  local car=$1
  shift
  "$@" --headless --scene TestGround --set SelectedCar="$car" --frames 600 --hold w:0-400 --hold d:200-260 \
    --hold space:300-301 --hold R:500-505 --trace selected --data-dir "$(mktemp -d)" 2>&1 | grep trace |
    sed 's/ 360\.0\([,)]\)/ 0.0\1/g'
}
same=0
for car in 1 2 3 4 5 6 7 8 9 10; do
  x86=$(ride "$car" build/ci/app/stuntlane)
  arm=$(ride "$car" qemu-aarch64-static -L /usr/aarch64-linux-gnu build/arm64/app/stuntlane)
  if [ -n "$x86" ] && [ "$x86" = "$arm" ]; then
    same=$((same + 1))
  else
    first=$( (diff <(echo "$x86") <(echo "$arm") || true) | sed -n -E 's/^< .*frame ([0-9]+):.*/\1/p' | head -1)
    echo "RIDES DIFFER: vehicle $car on ARM64 and x86-64, first at frame ${first:-?} of 600"
  fi
done
echo "the same ride on ARM64 and x86-64 for $same of 10 vehicles (600 frames each)"
echo "test-arm64: $(( $(date +%s) - start )) s"
[ "$same" -eq 10 ]
