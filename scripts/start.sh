#!/usr/bin/env bash
# Builds the program, generates the installed data into install/ and starts Tarvic there.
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
# The empty horoscope database, so that the first start comes up at once.
./build/cli/tarvic-cli db init --db "$prefix/program/Tvc_data.mdb"
cp build/shell/Tarvic "$prefix/"
cd "$prefix"
# The program needs a display; without one it cannot come up.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Tarvic: keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt)." >&2
  echo "Starten Sie das Skript in einer grafischen Sitzung, oder ohne Bildschirm mit:" >&2
  echo "  xvfb-run -a scripts/start.sh" >&2
  exit 1
fi
exec ./Tarvic "$@"
