#!/bin/sh
# Makes the four cars' models again: assets/models/car_*.glb (body and wheel of each). Pass a directory to get a
# preview render of each car there as well.
#   tools/models/car_models.sh [/tmp/previews]
set -e
cd "$(dirname "$0")/../.."
for car in hatchback sports pickup van; do
    if [ -n "$1" ]; then
        mkdir -p "$1"
        blender -b --factory-startup -P "tools/models/car_$car.py" -- "$1/car_$car.png"
    else
        blender -b --factory-startup -P "tools/models/car_$car.py"
    fi
done
echo "car models written to assets/models"
