#!/usr/bin/env bash
# Builds everything and runs all tests: the GCC build with benchmarks, data generators and the
# Qt program (its tests on the offscreen platform), then the core again under
# AddressSanitizer and UndefinedBehaviorSanitizer (clang), which also builds the libFuzzer
# targets and replays their corpora; last the Qt layers under the sanitizers (GCC) with a short
# soak run of the main window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTARVIC_SANITIZE=ON -DTARVIC_FUZZ=ON -DTARVIC_BENCH=OFF -DTARVIC_VIEWS=OFF -DTARVIC_SHELL=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The Qt layers under the sanitizers as well (GCC, build-asan-qt/): the widget tests and a short
# soak run of the real main window; `bash scripts/soak.sh` alone does the long run.
bash scripts/soak.sh 150
