#!/usr/bin/env bash
# Builds and runs the engine tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLORVANEQ_ENGINE_ONLY=ON -DLORVANEQ_BUILD_BENCHMARKS=OFF \
      -DLORVANEQ_SANITIZE=address,undefined
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 600
