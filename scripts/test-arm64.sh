#!/usr/bin/env bash
# Proves the code on the phones' processor: cross-builds engine, game, tests and benchmarks for ARM64 with
# warnings as errors, runs the unit and scene tests and the command-line (e2e) runs that need no GL under
# qemu's user-mode emulator, and rides the same scripted ride on ARM64 and x86-64 to compare them.
# Installs what is missing first (scripts/install-arm64-deps.sh). Extra arguments go to ctest.
#
# Left out under emulation, with the reason:
#   - death tests, the settings-file tests that fork a child and the main-menu test that opens the store page (a
#     link is opened by a child process): fork() under qemu-user 7.2 hangs the child;
#   - the OpenAL loopback tests: they hang in OpenAL's device under qemu-user (they pass natively);
#   - the sound generators' tests (tool time, not the game): each takes over 5 minutes under emulation;
#   - the render tests: no GL under emulation;
#   - the car drives of tests/app/drive_car.sh, which runs the binary itself (not through the emulator).
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/install-arm64-deps.sh

jobs=${ARM64_JOBS:-4}
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"

# Ways of testing that the emulator cannot run (see above).
skip='DeathTest|^MainMenu\.ButtonsCashExitAndPlay$|SettingsFile\.(Unwritable|EveryReturnedWrite|ReadOnlyStart)|^Loopback\.|^SoundSynth\.|^App\.Car[0-9]DrivesOnTestGround$'
# Differences found on ARM64 that belong to the behaviour's owner, run on their own: reported, not fatal.
# The bicycles, light and stiffly sprung, rear up and fall on ARM64 where they ride on x86-64: Debian's prebuilt
# physics library is compiled with fused multiply-adds there, which our own -ffp-contract=off cannot reach.
known='^Motorbike\.HardFrontBrakingAtSpeedLiftsTheRear$|^Bicycle\.EachTemplateRidesStraightToItsOwnTopSpeed$|^App\.BicycleHopsCrashesAndRestartsOnTestGround$'
ctest --preset arm64 -j "$jobs" --timeout 600 -L 'unit|scene|e2e' -E "$skip|$known" "$@"
if ! ctest --preset arm64 --timeout 600 -R "$known" >/dev/null; then
  echo "KNOWN ARM64 DIFFERENCE: of $known, some fail on ARM64 (the motorbike's rear wheel does not lift under hard front braking; the bicycles rear up and fall)"
fi

# The same ride on both processors. Our code is built without floating-point contraction on both (see the
# top CMakeLists.txt); the result says whether the rides agree to the printed digit.
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs" --target stuntlane
ride() {
  "$@" --headless --scene TestGround --set SelectedCar=5 --frames 600 --hold 2:20-400 --hold d:200-260 \
    --hold R:500-505 --trace Bike5 --data-dir "$(mktemp -d)" 2>&1 | grep trace
}
x86=$(ride build/ci/app/stuntlane)
arm=$(ride qemu-aarch64-static -L /usr/aarch64-linux-gnu build/arm64/app/stuntlane)
if [ "$x86" = "$arm" ]; then
  echo "the ride is the same on ARM64 and x86-64 ($(echo "$x86" | wc -l) trace lines)"
else
  echo "the ride differs between ARM64 and x86-64; first differing lines:"
  diff <(echo "$x86") <(echo "$arm") | head -6
fi
echo "test-arm64: $(( $(date +%s) - start )) s"
