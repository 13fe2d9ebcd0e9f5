#!/usr/bin/env bash
# Builds and runs tests under the sanitizers:
# - the engine and core tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   (among them the readers of bank, program and state files, and an instance destroyed
#   while its update check still waits), with the user interface tests in which the
#   editor or a window goes while a menu, chooser or modal loop is open (in windows on a
#   virtual display), built with clang in the fuzz build's folder,
#   whose instrumented shared code the fuzz targets of tools/fuzz.sh then reuse;
# - the engine and core tests under ThreadSanitizer, which watches the processor's
#   threads (automation, rebuilds, state calls and audio blocks at once), and the test
#   host with the modules built under it, for the same through the plug-in formats (the
#   single-threaded rate and block-size matrix is left to the plain build).
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/install-deps.sh

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVANEQ_FUZZ=ON
cmake --build build-fuzz -j"$(nproc)" --target lorvaneq_engine_tests lorvaneq_core_tests lorvaneq_ui_tests
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build-fuzz --output-on-failure -j"$(nproc)" --timeout 600

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLORVANEQ_ENGINE_ONLY=OFF -DLORVANEQ_BUILD_BENCHMARKS=OFF \
      -DLORVANEQ_SANITIZE=thread
cmake --build build-tsan -j"$(nproc)" --target lorvaneq_engine_tests lorvaneq_core_tests lorvaneq_host_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" --timeout 600 -E "HostedAudioTest"
