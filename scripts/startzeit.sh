#!/usr/bin/env bash
# Time from launching Tarvic to its main window on the X display, with a fresh profile.
# Usage (no display needed): xvfb-run -a bash scripts/startzeit.sh [INSTALLATION, default install]
set -euo pipefail
dir="$(cd "${1:-install}" && pwd)"
profil="$(mktemp -d)"
trap 'rm -rf "$profil"' EXIT
cd "$dir"
t0=$(date +%s%N)
HOME="$profil" ./Tarvic >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 1000); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Tarvic": ("Tarvic"'; then
    echo "Hauptfenster nach $(( ($(date +%s%N) - t0) / 1000000 )) ms"
    kill "$pid" 2>/dev/null || true
    exit 0
  fi
  sleep 0.01
done
kill "$pid" 2>/dev/null || true
echo "Hauptfenster nicht erschienen" >&2
exit 1
