#!/usr/bin/env bash
# Builds the three deliverables, installs the plug-ins into the user's plug-in folders
# (~/.vst3 and ~/.vst, where Linux hosts look for them) and starts the standalone program.
# Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target LorvaneQ_VST3 LorvaneQ_VST LorvaneQ_Standalone

artefacts=build/targets/LorvaneQ_artefacts/Release

mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/Lorvane-Q.vst3"
cp -R "$artefacts/VST3/Lorvane-Q.vst3" "$HOME/.vst3/"
cp "$artefacts/VST/Lorvane-Q.so" "$HOME/.vst/"
echo "Installed $HOME/.vst3/Lorvane-Q.vst3 and $HOME/.vst/Lorvane-Q.so"

exec "$artefacts/Standalone/Lorvane-Q"
