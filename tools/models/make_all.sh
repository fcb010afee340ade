#!/bin/sh
# Makes every model again from its script: assets/models/*.glb. Run from anywhere; pass a directory to also get
# preview renders of each model there (Cycles, CPU), for checking them by eye.
#   tools/models/make_all.sh [/tmp/previews]
set -e
cd "$(dirname "$0")/../.."
preview="$1"
for script in rider motorbikes bicycles; do
    if [ -n "$preview" ]; then
        mkdir -p "$preview"
        case $script in
            rider) arg="$preview/rider.png" ;;
            *) arg="$preview" ;;
        esac
        blender -b --factory-startup -P "tools/models/$script.py" -- "$arg"
    else
        blender -b --factory-startup -P "tools/models/$script.py"
    fi
done
python3 tools/models/inspect_glb.py assets/models/*.glb > /dev/null
echo "models written to assets/models"
