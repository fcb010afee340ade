#!/usr/bin/env bash
# Builds Bullet's three libraries (dynamics, collision, linear maths) for ARM64 from Debian's own source package
# of the installed version, without floating-point contraction, into build/arm64-bullet (a pkg-config prefix
# that the arm64 build is pointed at with CMAKE_PREFIX_PATH). Debian's prebuilt arm64 Bullet fuses
# multiply-adds, so its rides drift from x86-64's in the last bits; built like this, as the Android build
# builds it too (android/deps/build-deps.sh), the same inputs give the same ride on both processors.
# Does nothing when the prefix is already there. Needs network access to the Debian mirror for the source.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/arm64-bullet
[ -f "$out/lib/pkgconfig/bullet.pc" ] && exit 0

version=$(dpkg-query -W -f='${source:Version}' libbullet-dev:arm64)
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
work=$out/work
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$out/lib/pkgconfig"
# A private source list: the machine's own apt configuration is left as it is.
cat > "$work/apt/sources.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt"
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache::Archives="$work/apt/archives" -qq)
echo "fetching Debian's source of bullet $version"
apt-get "${apt_private[@]}" update
# apt checks the files against the signed index it fetched; dpkg-source's own note that it has no uploader
# keyring for the inline signature goes to the log.
(cd "$work" && apt-get "${apt_private[@]}" source --download-only "bullet=$version" >log.txt 2>&1 &&
  dpkg-source -x ./bullet_*.dsc src >>log.txt 2>&1) || { cat "$work/log.txt"; exit 1; }

echo "building bullet for ARM64 without floating-point contraction"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off \
  -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF >>"$work/log.txt" 2>&1
cmake --build "$work/build" -j "${ARM64_JOBS:-4}" --target BulletDynamics BulletCollision LinearMath \
  >>"$work/log.txt" 2>&1 || { tail -20 "$work/log.txt"; exit 1; }
cp "$work/build/src/BulletDynamics/libBulletDynamics.a" "$work/build/src/BulletCollision/libBulletCollision.a" \
   "$work/build/src/LinearMath/libLinearMath.a" "$out/lib/"
cat > "$out/lib/pkgconfig/bullet.pc" <<PC
prefix=$out
Name: bullet
Description: Bullet Physics $version, single precision, built without floating-point contraction
Version: ${version%%+*}
Libs: -L\${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I$work/src/src
PC
echo "bullet for ARM64 in $out"
