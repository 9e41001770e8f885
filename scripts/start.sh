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
# The atlas decompressor library beside the program, and the world atlas (GeoNames and the
# IANA zone histories; about 4 MB, a few seconds, made once).
cp build/lib/libtrva.so "$prefix/"
bash datagen/atlas/build_atlas.sh "$prefix" build/datagen/atlas/tarvic-atlasgen
# The shipped settings files; files already there (the user's own settings) stay as they are.
./build/datagen/defaults/tarvic-defaultsgen --missing-only "$prefix/program"
cd "$prefix"
# Until the desktop program exists, the start command shows the positions of a sample moment.
echo "Tarvic: Positionen für 1. Januar 2000, 12 Uhr Weltzeit (JD 2451545.0):"
./tarvic-cli positions --ephem ephem 2451545.0
echo "Tarvic: Orte für 'Berlin' im Atlas:"
./tarvic-cli atlas --root atlas --country D --place Berlin --date 01.01.2000 --time 12.00
