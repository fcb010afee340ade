#!/usr/bin/env bash
# Builds the libraries the game links for Android ARM64 (arm64-v8a, API 26) with the NDK, from the same
# Debian source packages whose binary packages the desktop build uses, into one prefix that the Gradle
# build's CMake finds (gradle.properties: deps.prefix). Nothing here is vendored in the repository.
#
#   ANDROID_NDK_HOME=/path/to/ndk android/deps/build-deps.sh [WORK_DIR]     (default: build/android-deps)
#
# Needs: the NDK (r26), cmake, ninja, meson, pkg-config, and deb-src lines for bookworm in apt's sources
# (`apt-get source` fetches each package's source; run it where that is allowed).
#
# Static libraries where the library allows it, so that libstuntlane.so carries them; SDL2 and OpenAL Soft
# are shared (SDL's Java side loads libSDL2.so itself; OpenAL Soft starts its device from JNI_OnLoad).
set -euo pipefail
: "${ANDROID_NDK_HOME:?set ANDROID_NDK_HOME to the NDK's directory}"
here=$(cd "$(dirname "$0")" && pwd)
work=$(realpath -m "${1:-$here/../../build/android-deps}")
prefix="$work/prefix"
mkdir -p "$work" "$prefix/jniLibs/arm64-v8a"
cd "$work"

abi=arm64-v8a
api=26
toolchain="$ANDROID_NDK_HOME/build/cmake/android.toolchain.cmake"
cmake_common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DANDROID_ABI=$abi -DANDROID_PLATFORM=android-$api
              -DANDROID_STL=c++_shared -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
              -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)

source_of() { # unpacks Debian's source package $1 once; prints its directory
  local dir
  dir=$(ls -d "$1"-*/ 2>/dev/null | head -1 || true)
  if [ -z "$dir" ]; then
    apt-get source --download-only "$1" >/dev/null && dpkg-source -x "$1"_*.dsc >/dev/null
    dir=$(ls -d "$1"-*/ | head -1)
  fi
  echo "$work/${dir%/}"
}

cmake_lib() { # cmake_lib SOURCE_DIR NAME [CMAKE ARGS...]
  local src=$1 name=$2
  shift 2
  cmake -S "$src" -B "build-$name" "${cmake_common[@]}" "$@"
  cmake --build "build-$name"
  cmake --install "build-$name"
}

# SDL2 (shared): also the source of SDL's Java glue, android-project/app/src/main/java/org/libsdl/app/.
sdl=$(source_of libsdl2)
cmake_lib "$sdl" sdl2 -DBUILD_SHARED_LIBS=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
cp "$prefix/lib/libSDL2.so" "$prefix/jniLibs/$abi/"

# OpenAL Soft (shared), output through AAudio / OpenSL ES.
openal=$(source_of openal-soft)
cmake_lib "$openal" openal -DBUILD_SHARED_LIBS=ON -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF
cp "$prefix/lib/libopenal.so" "$prefix/jniLibs/$abi/"

# Bullet, single precision, without its demos; Debian's .pc is written by hand below like Debian does.
# Without floating-point contraction, as the game itself is built: the NDK's clang would otherwise fuse
# multiply-adds, and the physics would drift from the desktop build's in the last bits, so that a long ride
# ends elsewhere (as it does under scripts/test-arm64.sh, which links Debian's arm64 Bullet, built with them).
bullet=$(source_of bullet)
cmake_lib "$bullet" bullet -DCMAKE_CXX_FLAGS=-ffp-contract=off -DCMAKE_C_FLAGS=-ffp-contract=off -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF
cat > "$prefix/lib/pkgconfig/bullet.pc" <<PC
prefix=$prefix
Name: bullet
Description: Bullet Physics (single precision)
Version: 3.24
Libs: -L\${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${prefix}/include/bullet
PC

# FreeType (without HarfBuzz first), HarfBuzz on it.
freetype=$(source_of freetype)
cmake_lib "$freetype" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON
harfbuzz=$(source_of harfbuzz)
cmake_lib "$harfbuzz" harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF

# SQLite from its amalgamation in Debian's source (sqlite3.c), with WAL and URI file names.
sqlite=$(source_of sqlite3)
mkdir -p build-sqlite
"$ANDROID_NDK_HOME/toolchains/llvm/prebuilt/linux-x86_64/bin/aarch64-linux-android$api-clang" -O2 -c \
  -DSQLITE_USE_URI=1 -DSQLITE_THREADSAFE=1 "$sqlite/sqlite3.c" -o build-sqlite/sqlite3.o 2>/dev/null \
  || (cd "$sqlite" && ./configure >/dev/null && make sqlite3.c >/dev/null && cd "$work" && \
      "$ANDROID_NDK_HOME/toolchains/llvm/prebuilt/linux-x86_64/bin/aarch64-linux-android$api-clang" -O2 -c \
      -DSQLITE_USE_URI=1 -DSQLITE_THREADSAFE=1 "$sqlite/sqlite3.c" -o build-sqlite/sqlite3.o)
"$ANDROID_NDK_HOME/toolchains/llvm/prebuilt/linux-x86_64/bin/llvm-ar" rcs "$prefix/lib/libsqlite3.a" build-sqlite/sqlite3.o
cp "$sqlite/sqlite3.h" "$prefix/include/"
cat > "$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
Name: SQLite
Description: SQL database engine
Version: 3.40.1
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
PC

# libepoxy for EGL / OpenGL ES (meson, with a cross file for the NDK).
epoxy=$(source_of libepoxy)
bin="$ANDROID_NDK_HOME/toolchains/llvm/prebuilt/linux-x86_64/bin"
cat > android-cross.txt <<CROSS
[binaries]
c = '$bin/aarch64-linux-android$api-clang'
cpp = '$bin/aarch64-linux-android$api-clang++'
ar = '$bin/llvm-ar'
strip = '$bin/llvm-strip'
pkgconfig = 'pkg-config'
[host_machine]
system = 'android'
cpu_family = 'aarch64'
cpu = 'armv8'
endian = 'little'
CROSS
meson setup build-epoxy "$epoxy" --cross-file android-cross.txt --prefix "$prefix" --default-library static \
  -Degl=yes -Dglx=no -Dx11=false -Dtests=false
ninja -C build-epoxy install

# Dear ImGui: no build system of its own; the sources Debian builds its library from, as a static library.
imgui=$(source_of imgui)
mkdir -p build-imgui "$prefix/include/imgui"
for f in imgui imgui_draw imgui_tables imgui_widgets; do
  "$bin/aarch64-linux-android$api-clang++" -O2 -std=c++17 -c "$imgui/$f.cpp" -o "build-imgui/$f.o"
done
"$bin/llvm-ar" rcs "$prefix/lib/libimgui.a" build-imgui/*.o
cp "$imgui"/*.h "$prefix/include/imgui/"
cat > "$prefix/lib/pkgconfig/imgui.pc" <<PC
prefix=$prefix
Name: imgui
Description: Dear ImGui
Version: 1.86
Libs: -L\${prefix}/lib -limgui
Cflags: -I\${prefix}/include/imgui
PC

# Header-only: stb, glm, nlohmann-json (their install steps write the .pc and CMake files).
stb=$(source_of libstb)
mkdir -p "$prefix/include/stb"
cp "$stb"/*.h "$prefix/include/stb/"
cat > "$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=$prefix
Name: stb
Description: single-file image libraries
Version: 0.0
Cflags: -I\${prefix}/include/stb
PC
cmake_lib "$(source_of glm)" glm -DGLM_TEST_ENABLE=OFF
cmake_lib "$(source_of nlohmann-json3)" json -DJSON_BuildTests=OFF

# The NDK's C++ runtime, which libstuntlane.so and the shared libraries above use.
cp "$ANDROID_NDK_HOME/toolchains/llvm/prebuilt/linux-x86_64/sysroot/usr/lib/aarch64-linux-android/libc++_shared.so" \
   "$prefix/jniLibs/$abi/"
echo "prefix ready: $prefix (SDL's Java glue: $sdl/android-project/app/src/main/java)"
