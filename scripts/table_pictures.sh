#!/usr/bin/env bash
# Draws the data-table pictures of docs/pictures with tarvic-cli of an installation:
# every mode for one chart and for two (radix and transit), and the printed pages.
# Usage: scripts/table_pictures.sh [INSTALLATION [OUTDIR]]   (defaults: install, docs/pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
inst=${1:-install}
out=${2:-docs/pictures}
cli="$inst/tarvic-cli"
mkdir -p "$out"
erika=(--date 15.05.1970 --time 14:30 --zone -1:00 --lon 13e24 --lat 52n31
       --name "Erika Muster" --ort Berlin --land D)
transit=("${erika[@]}" --type transit 01.01.2024 12:00)
for mode in 1 2 3 4 5; do
  "$cli" tables "${erika[@]}" --mode "$mode" --size 1400x1000 --out "$out/tabellen-eins-modus$mode.png"
  "$cli" tables "${erika[@]}" --mode "$mode" --size 1400x1000 \
    --out "$out/tabellen-zwei-modus$mode.png" --with "${transit[@]}"
done
"$cli" tables "${erika[@]}" --sections 255 --out "$out/tabellen-druck.pdf"
pdftoppm -r 150 -png "$out/tabellen-druck.pdf" "$out/tabellen-druck-seite"
# pdftoppm numbers the pages with a dash: -1, -2
for f in "$out"/tabellen-druck-seite-*.png; do mv "$f" "${f/seite-/seite}"; done
