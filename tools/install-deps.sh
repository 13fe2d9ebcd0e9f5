#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with.
# Idempotent: does nothing when every package is already installed.
#
#   ./tools/install-deps.sh            the Linux build and its tests
#   ./tools/install-deps.sh windows    also the Windows cross build and Wine (tools/windows.sh),
#                                      and source entries for the Debian archive in use, from
#                                      which the libraries Debian has no MinGW build of are built
set -euo pipefail

packages=(
  cmake g++ make pkg-config git
  juce-modules-source fst-dev
  libcurl4-openssl-dev libasound2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxext-dev libxtst-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libxrender-dev
  libgl-dev libflac-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth
  # Tests with the real keyboard run under a real window manager (tests/with-window-manager.sh).
  openbox
  python3 openssl ca-certificates
  # The panel image generator (tools/MakePanelImages.cpp) draws with these, and the
  # hidden game writes its text in the monospaced one.
  fonts-dejavu-core
)

windows=false
if [ "${1:-}" = windows ]; then
  windows=true
  packages+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev
    wine wine64
    dpkg-dev
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The Windows build compiles libpng and libjpeg from Debian's own source packages, so
# apt needs source entries for the Debian archive the machine already installs from.
source_list=/etc/apt/sources.list.d/lorvaneq-deb-src
need_sources=false
if $windows && ! apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:'; then
  need_sources=true
fi

if [ ${#missing[@]} -eq 0 ] && ! $need_sources; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=sudo
  else
    echo "install-deps: missing packages (${missing[*]}) or source entries, and not root" >&2
    exit 1
  fi
else
  SUDO=
fi

if $need_sources; then
  echo "install-deps: adding source entries for the Debian archive in use ($source_list.*)"
  # One-line entries ("deb URI SUITE COMPONENTS") and deb822 stanzas ("Types: deb") whose
  # address is a Debian archive, repeated with the type deb-src.
  shopt -s nullglob
  one_line=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
  stanzas=(/etc/apt/sources.list.d/*.sources)
  shopt -u nullglob
  {
    for f in "${one_line[@]}"; do
      [ -f "$f" ] && [ "$f" != "$source_list.list" ] || continue
      sed -n -E 's/^[[:space:]]*deb[[:space:]]+(.*debian.*)$/deb-src \1/p' "$f"
    done
  } | $SUDO tee "$source_list.list" >/dev/null
  {
    for f in "${stanzas[@]}"; do
      [ "$f" != "$source_list.sources" ] || continue
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*(^|[[:space:]])deb([[:space:]]|\n|$)/ && /(^|\n)URIs:[^\n]*debian/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done
  } | $SUDO tee "$source_list.sources" >/dev/null
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
