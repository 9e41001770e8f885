#!/bin/bash
# Writes an interpretation for N random charts (birth), chart-and-year pairs (year) or chart
# pairs (partner) and converts every document with LibreOffice; fails when a section or phrase
# is missing, a document is not written or LibreOffice cannot read one.
#   text_charts.sh TARVIC-CLI TEXTS-FOLDER OUT-FOLDER N [EPHEMERIS-FOLDER] [birth|year|partner]
set -euo pipefail
cli=$1 texts=$2 out=$3 n=$4 ephem=${5:-} kind=${6:-birth}
rm -rf "$out" && mkdir -p "$out/rtf" "$out/pdf" "$out/profile"
RANDOM=1970
fail=0
# The options of one random chart in the array c: 1900..2049, between 65 S and 65 N. No
# subshell, so that the series of charts is the same on every run.
chart() {
  local year=$((1900 + RANDOM % 150)) month=$((1 + RANDOM % 12)) day=$((1 + RANDOM % 28))
  local hour=$((RANDOM % 24)) minute=$((RANDOM % 60)) lon=$((RANDOM % 180)) lat=$((RANDOM % 66))
  local ew=e ns=n zone
  if ((RANDOM % 2)); then ew=w; fi
  if ((RANDOM % 4 == 0)); then ns=s; fi
  zone=$((lon / 15))
  if [ "$ew" = e ]; then zone=-$zone; fi
  c=(--date "$(printf %02d.%02d.%04d "$day" "$month" "$year")"
     --time "$(printf %02d:%02d "$hour" "$minute")" --zone "$zone:00"
     --lon "$lon${ew}00" --lat "$lat${ns}00" --name "$1")
  if [ -n "$ephem" ]; then c+=(--ephem "$ephem"); fi
}
for ((i = 1; i <= n; i++)); do
  file="$out/rtf/deutung-$i.rtf"
  chart "Probe-$i"
  a=("${c[@]}")
  case "$kind" in
    birth) args=(text birth "${a[@]}") ;;
    year) args=(text year "${a[@]}" --year $((1950 + RANDOM % 90)) --month $((1 + RANDOM % 12))
                --cache "$out/trdat") ;;
    partner)
      chart "Partner-$i"
      b=("${c[@]}")
      sexes=(w m)
      args=(text partner "${a[@]}" --sex-a "${sexes[RANDOM % 2]}" --sex-b "${sexes[RANDOM % 2]}") ;;
    *) echo "unbekannte Art: $kind"; exit 2 ;;
  esac
  args+=(--texts "$texts" --out "$file" --json)
  [ "$kind" = partner ] && args+=(--with "${b[@]}")
  if ! json=$("$cli" "${args[@]}" 2>/dev/null); then
    echo "Nr. $i (${args[*]}): kein Dokument: $json"; fail=1; continue
  fi
  if [[ "$json" != *'"messages":[]'* ]]; then
    echo "Nr. $i (${args[*]}): $json"; fail=1
  fi
done
# LibreOffice converts the documents in runs of 100 (one long run may stop early without a
# word); each document must give a PDF, checked below.
shopt -s nullglob
docs=("$out"/rtf/*.rtf)
for ((start = 0; start < ${#docs[@]}; start += 100)); do
  soffice -env:UserInstallation="file://$out/profile" --headless --convert-to pdf \
    --outdir "$out/pdf" "${docs[@]:start:100}" >> "$out/soffice.log" 2>&1 || {
    echo "LibreOffice meldet einen Fehler:"; tail -5 "$out/soffice.log"; fail=1; }
done
for f in "$out"/rtf/*.rtf; do
  pdf="$out/pdf/$(basename "${f%.rtf}").pdf"
  if [ ! -s "$pdf" ]; then echo "kein PDF für $f"; fail=1; fi
done
echo "$kind: $n Dokumente, $(ls "$out"/pdf/*.pdf 2>/dev/null | wc -l) PDF, Fehler: $fail"
exit $fail
