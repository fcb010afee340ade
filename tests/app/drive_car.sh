#!/bin/bash
# Drives car N on TestGround by the keyboard: accelerate (W), turn (D), brake and reverse (S) with a
# handbrake slide (Space), then reset (R), and checks the trace: fast by frame 250, turned by frame 300,
# slowed by frame 400, and back above its start at rest right after the reset.
set -u
# Arguments: car, data directory, then the game command (the emulator first when cross-built).
car=$1 data=$2
shift 2
trace=$("$@" --headless --scene TestGround --set SelectedCar="$car" --frames 470 --hold w:0-250 --hold d:150-250 \
        --hold s:250-400 --hold space:270-300 --hold r:450-452 --trace selected --data-dir "$data" 2>&1 | grep "trace")
field() { echo "$trace" | grep "frame $1:" | sed -E "s/.*m, ([0-9.]+) km\/h, angles \(([0-9.]+), ([0-9.]+), ([0-9.]+)\).*/\\$2/"; }
pos() { echo "$trace" | grep "frame $1:" | sed -E "s/.* at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\).*/\\$2/"; }
fast=$(field 250 1); yaw=$(field 300 3); slow=$(field 400 1); ry=$(pos 460 2); rs=$(field 460 1)
echo "car $car: $fast km/h at 250, heading $yaw at 300, $slow km/h at 400, y $ry and $rs km/h after the reset"
awk -v f="$fast" -v y="$yaw" -v s="$slow" -v ry="$ry" -v rs="$rs" 'BEGIN {
  turned = (y > 20 && y < 340); ok = (f > 20 && turned && s < f && ry > 0.5 && rs < 10); # 10 frames of falling after the reset
  print ok ? "CAR-DRIVES" : "CAR-FAILED" }'
