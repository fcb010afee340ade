#!/bin/sh
# Installs what the model scripts need: Blender (run headless) and NumPy for its glTF exporter. Only a maintainer
# who makes the models again needs these; building and testing the game does not.
set -e
missing=""
for pkg in blender python3-numpy; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing="$missing $pkg"
done
[ -z "$missing" ] && { echo "blender and python3-numpy are installed"; exit 0; }
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update
$SUDO apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends $missing
