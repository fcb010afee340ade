#!/usr/bin/env bash
# Installs what the ARM64 cross build and its emulated test run need, only what is missing:
# the arm64 architecture in dpkg, the cross compiler, qemu's user-mode emulator and the :arm64
# development packages of every library the game links (the list mirrors scripts/install-deps.sh).
# Waits up to 15 minutes for the dpkg lock, since other installs may be running on the machine.
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
apt_opts=(-o DPkg::Lock::Timeout=900 -y -qq --no-install-recommends)

native=(
  g++-aarch64-linux-gnu crossbuild-essential-arm64 qemu-user-static
  cmake ninja-build pkg-config nlohmann-json3-dev libglm-dev dpkg-dev xz-utils
)
foreign=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libstb-dev libbullet-dev
  libsdl2-dev libepoxy-dev libopenal-dev libfreetype-dev libharfbuzz-dev
  libimgui-dev
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "adding the arm64 architecture to dpkg"
  "${SUDO[@]}" dpkg --add-architecture arm64
  need_update=1
fi

missing=()
for p in "${native[@]}"; do installed "$p" || missing+=("$p"); done
for p in "${foreign[@]}"; do installed "$p:arm64" || missing+=("$p:arm64"); done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ $need_update -eq 1 ] || ! apt-cache show libsdl2-dev:arm64 >/dev/null 2>&1; then
  "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
fi
"${SUDO[@]}" apt-get install "${apt_opts[@]}" "${missing[@]}"
