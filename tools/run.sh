#!/usr/bin/env bash
# Builds the project. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

echo "Built the reverb engine library. There is no plug-in or standalone program to start yet."
