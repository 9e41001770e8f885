#!/usr/bin/env bash
# Checks the formatting, builds everything and runs all tests: the GCC build with benchmarks,
# data generators and the Qt program (its tests on the offscreen platform), then the core again
# under AddressSanitizer and UndefinedBehaviorSanitizer (clang), which also builds the libFuzzer
# targets and replays their corpora; last the Qt layers under the sanitizers (GCC) with a short
# soak run of the main window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

# The format check (format-check): the tracked C++ files against .clang-format.
bash scripts/check_format.sh

# The presets are in CMakePresets.json: release is build/, sanitizer is build-asan/.
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset sanitizer
cmake --build --preset sanitizer -j "$jobs"
ctest --preset sanitizer -j "$jobs"

# The Qt layers under the sanitizers as well (GCC, build-asan-qt/): the widget tests and a short
# soak run of the real main window; `bash scripts/soak.sh` alone does the long run.
bash scripts/soak.sh 150
