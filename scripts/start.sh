#!/usr/bin/env bash
# Builds the program, generates the installed data into install/ and starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
prefix=install
mkdir -p "$prefix/program" "$prefix/ephem"
cp build/cli/tarvic-cli "$prefix/"
# The ephemeris data files of the outer planets, Chiron and the asteroids: generated once
# (about 35 MB, a few seconds); later starts find them present.
./build/datagen/ephemfiles/tarvic-ephemgen "$prefix/ephem"
cd "$prefix"
# Until the desktop program exists, the start command shows the positions of a sample moment.
echo "Tarvic: Positionen für 1. Januar 2000, 12 Uhr Weltzeit (JD 2451545.0):"
./tarvic-cli positions --ephem ephem 2451545.0
