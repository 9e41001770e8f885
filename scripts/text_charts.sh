#!/bin/bash
# Writes the birth interpretation of N random charts and converts every document with
# LibreOffice; fails when a section is missing, a document is not written or LibreOffice
# cannot read one.
#   text_charts.sh TARVIC-CLI TEXTS-FOLDER OUT-FOLDER N [EPHEMERIS-FOLDER]
set -euo pipefail
cli=$1 texts=$2 out=$3 n=$4 ephem=${5:-}
rm -rf "$out" && mkdir -p "$out/rtf" "$out/pdf" "$out/profile"
RANDOM=1970
fail=0
for ((i = 1; i <= n; i++)); do
  year=$((1900 + RANDOM % 150)) month=$((1 + RANDOM % 12)) day=$((1 + RANDOM % 28))
  hour=$((RANDOM % 24)) minute=$((RANDOM % 60))
  lon=$((RANDOM % 180)) lat=$((RANDOM % 66)) ew=$([ $((RANDOM % 2)) = 0 ] && echo e || echo w)
  ns=$([ $((RANDOM % 4)) = 0 ] && echo s || echo n)
  zone=$(( lon / 15 )); [ "$ew" = e ] && zone=-$zone
  args=(--date "$(printf %02d.%02d.%04d "$day" "$month" "$year")"
        --time "$(printf %02d:%02d "$hour" "$minute")" --zone "$zone:00"
        --lon "${lon}${ew}00" --lat "${lat}${ns}00" --name "Probe $i")
  [ -n "$ephem" ] && args+=(--ephem "$ephem")
  file="$out/rtf/deutung-$i.rtf"
  if ! json=$("$cli" text birth "${args[@]}" --texts "$texts" --out "$file" --json 2>/dev/null); then
    echo "Horoskop $i (${args[*]}): kein Dokument: $json"; fail=1; continue
  fi
  if [[ "$json" != *'"messages":[]'* ]]; then
    echo "Horoskop $i (${args[*]}): $json"; fail=1
  fi
done
# One LibreOffice run converts all documents; each must give a PDF.
soffice -env:UserInstallation="file://$out/profile" --headless --convert-to pdf \
  --outdir "$out/pdf" "$out"/rtf/*.rtf > "$out/soffice.log" 2>&1 || {
  echo "LibreOffice meldet einen Fehler:"; cat "$out/soffice.log"; fail=1; }
for f in "$out"/rtf/*.rtf; do
  pdf="$out/pdf/$(basename "${f%.rtf}").pdf"
  if [ ! -s "$pdf" ]; then echo "kein PDF für $f"; fail=1; fi
done
echo "$n Horoskope, $(ls "$out"/pdf/*.pdf 2>/dev/null | wc -l) PDF, Fehler: $fail"
exit $fail
