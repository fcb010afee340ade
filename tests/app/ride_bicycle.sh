#!/bin/bash
# Rides bicycle 8 on TestGround by the keyboard: pedals (W) down the straight, bunny-hops (Space) at frame 150,
# rides on into the wall at the far end, falls off as a ragdoll, and restarts (R, a one-frame press). Checks that
# it pedalled past 20 km/h, left the ground by more than 10 cm in the hop, crashed, threw exactly one ragdoll,
# and that the restart removed it, brought the rider back and threw no other.
set -u
# Arguments: data directory, then the game command (the emulator first when cross-built).
data=$1
shift
out=$("$@" --headless --scene TestGround --set SelectedCar=8 --frames 1300 --hold w:0-1100 --hold space:150-151 \
      --hold R:1200-1201 --trace selected --data-dir "$data" 2>&1)
trace=$(echo "$out" | grep "\[trace\]")
y() { echo "$trace" | grep "frame $1:" | sed -E "s/.* at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\).*/\\2/"; }
top=$(for f in 110 120 130 140 150 160 170 180; do y $f; done | sort -n | tail -1)
base=$(y 140)
fast=$(echo "$trace" | sed -E -n "s/.* m, ([0-9.]+) km\/h.*/\\1/p" | sort -n | tail -1)
count() { echo "$out" | grep -c "$1"; }
crashed=$(count "rigid_bike crashed at"); fell=$(count "falls off as \"char_ragDoll(Clone)\"")
removed=$(count "\"char_ragDoll(Clone)\" removed, the rider is back"); restarted=$(count "rigid_bike restarted")
after=$(echo "$out" | sed -n '/rigid_bike restarted/,$p' | grep -c "falls off")
echo "top speed $fast km/h; y $base before the hop, $top at most; crashes $crashed, ragdolls $fell, removed $removed,"\
     "restarts $restarted, ragdolls after the restart $after"
echo "$out" | grep -q 'vehicle 8 routed: "rigid_bike" with the bicycle controls' || { echo "NOT-ROUTED"; exit 1; }
awk -v f="$fast" -v b="$base" -v t="$top" -v c="$crashed" -v r="$fell" -v m="$removed" -v s="$restarted" -v a="$after" 'BEGIN {
  ok = (f > 20 && t - b > 0.1 && c >= 1 && r == 1 && m == 1 && s >= 1 && a == 0);
  print ok ? "BICYCLE-RIDES" : "BICYCLE-FAILED" }'
