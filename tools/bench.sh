#!/usr/bin/env bash
# Builds and runs the benchmarks in bench/ and prints their figures.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target lorvaneq_benchmarks
./build/bench/lorvaneq_benchmarks "$@"
