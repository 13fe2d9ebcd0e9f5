#!/usr/bin/env bash
# Builds the Windows x64 deliverables (Lorvane-Q.vst3, Lorvane-Q.dll, Lorvane-Q.exe) with
# Debian's MinGW-w64 cross compiler, from the same CMake project as the Linux build.
# With "test", also builds the engine and core tests, the test host and the standalone
# check for Windows and runs them under Wine on a virtual X display.
#
#   ./tools/windows.sh          build; the deliverables end up in build-windows/Release/
#   ./tools/windows.sh test     build and run the Windows tests under Wine
#
# Installs what it needs first (tools/install-deps.sh windows). Debian has no MinGW
# build of libpng and libjpeg, which its JUCE uses from the system: they are built here
# from Debian's own source packages (apt-get source), once, and kept in build-windows/deps/.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-build}
case "$mode" in
  build|test) ;;
  *) echo "usage: $0 [test]" >&2; exit 2 ;;
esac

./tools/install-deps.sh windows

root=$PWD
build=$root/build-windows
deps=$build/deps
prefix=$deps/prefix
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)
export WINEPREFIX=$build/wine

# --- libpng and libjpeg from Debian's source packages -------------------------------

# Fetches the newest version of a source package that the archive can still deliver
# into the current folder and prints the folder it was unpacked into.
fetch_source() {
  local package=$1 version
  for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -u -r -V); do
    rm -rf "$package"-* "$package"_*
    if apt-get source -q --only-source "$package=$version" >/dev/null 2>&1; then
      find . -maxdepth 1 -mindepth 1 -type d -name "$package-*" -print -quit
      return 0
    fi
  done
  echo "windows: no source of $package could be fetched" >&2
  return 1
}

# Configures, builds and installs a CMake project for Windows into $prefix.
build_library() {
  local name=$1 source=$2
  shift 2
  cmake -S "$source" -B "$deps/obj/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$deps/$name.log" 2>&1 \
    && cmake --build "$deps/obj/$name" -j"$jobs" --target install >>"$deps/$name.log" 2>&1 \
    || { tail -n 40 "$deps/$name.log"; return 1; }
}

if [ ! -f "$prefix/.complete" ]; then
  echo "windows: building libjpeg and libpng for MinGW from Debian's sources"
  rm -rf "$deps"
  mkdir -p "$deps/src"
  (
    cd "$deps/src"
    jpeg=$(fetch_source libjpeg-turbo)
    png=$(fetch_source libpng1.6)

    # Static libraries only, no SIMD code (it would need an assembler; images are decoded
    # once), the libjpeg 6.2 interface as Debian's libjpeg62-turbo has it.
    build_library jpeg "$jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
                  -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
    # Debian's libjpeg62-turbo-dev installs the internal header too, which JUCE reads.
    cp "$jpeg/jpegint.h" "$prefix/include/"
    # JUCE includes jpeglib.h inside a namespace of its own, after windows.h: the header
    # must declare its `boolean` there too (the same type as rpcndr.h's), not skip it.
    sed -i 's|^#ifndef __RPCNDR_H__ .*$|#if 1|' "$prefix/include/jconfig.h"

    build_library png "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
    echo "$(basename "$jpeg") $(basename "$png")" > "$prefix/.complete"
  )
fi

# --- The project ---------------------------------------------------------------------

cmake -S . -B "$build/obj" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DLORVANEQ_WINDOWS_PREFIX="$prefix" -DLORVANEQ_BUILD_BENCHMARKS=OFF >/dev/null

if [ "$mode" = build ]; then
  cmake --build "$build/obj" -j"$jobs" --target LorvaneQ_VST3 LorvaneQ_VST LorvaneQ_Standalone
else
  cmake --build "$build/obj" -j"$jobs"
fi

artefacts=$build/obj/targets/LorvaneQ_artefacts/Release
rm -rf "$build/Release"
mkdir -p "$build/Release"
cp -R "$artefacts/VST3/Lorvane-Q.vst3" "$artefacts/VST/Lorvane-Q.dll" "$artefacts/Standalone/Lorvane-Q.exe" "$build/Release/"
echo "windows: built $build/Release/Lorvane-Q.vst3, Lorvane-Q.dll and Lorvane-Q.exe"

if [ "$mode" = test ]; then
  # Every Windows program runs under Wine (tools/wine.sh), on a virtual X display; the
  # test host and the standalone program get Wine prefixes of their own in the build
  # folder, whose roaming application-data folders take the modules' files.
  xvfb-run -a -s "-screen 0 1280x1024x24" \
      ctest --test-dir "$build/obj" --output-on-failure -j"$jobs" --timeout 900
fi
