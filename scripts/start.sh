#!/usr/bin/env bash
# Builds the program, installs it with its data into install/ and starts Tarvic there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
# The programs, libtrva.so and the data into install/: the ephemeris files (about 35 MB) and
# the world atlas (about 4 MB) are generated the first time, in some seconds; the shipped
# settings and the empty database only where missing, so the user's own stay as they are.
prefix=install
cmake --install build --prefix "$prefix"
cd "$prefix"
# The program needs a display; without one it cannot come up.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Tarvic: keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt)." >&2
  echo "Starten Sie das Skript in einer grafischen Sitzung, oder ohne Bildschirm mit:" >&2
  echo "  xvfb-run -a scripts/start.sh" >&2
  exit 1
fi
exec ./Tarvic "$@"
