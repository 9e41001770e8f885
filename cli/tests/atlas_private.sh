#!/usr/bin/env bash
# The atlas look-up unpacks privately: parallel look-ups all answer, and a link planted under
# the names the look-up once used (program/tr.tmp, /tmp/tarvic-tr-PID.tmp) is not written
# through. A place name typed in Latin-1 is found like its UTF-8 form.
# Usage: atlas_private.sh TARVIC-CLI LIBTRVA.SO MAKE-ATLAS
set -euo pipefail
cli=$1 lib=$2 make_atlas=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
inst=$work/inst
mkdir -p "$inst/program" "$work/elsewhere/program"
cp "$cli" "$lib" "$inst/"
"$make_atlas" "$inst"
fail() {
  echo "FEHLER: $*" >&2
  exit 1
}
printf 'bleibt so' > "$work/victim"
ln -s "$work/victim" "$inst/program/tr.tmp"
ln -s "$work/victim" "$work/elsewhere/program/tr.tmp"
cd "$work/elsewhere"

# Twelve look-ups at once, each in its own process.
pids=()
for n in $(seq 1 12); do
  place=Berlin
  ((n % 2)) && place=München
  "$inst/tarvic-cli" atlas --country D --place "$place" --date 01.07.1980 --time 12.00 \
    > "$work/out.$n" 2> "$work/err.$n" &
  pids+=($!)
done
for n in $(seq 1 12); do
  wait "${pids[$((n - 1))]}" || fail "Suche $n: exit $? $(cat "$work/err.$n")"
  grep -q "Zeit-Diff -02:00:00" "$work/out.$n" || fail "Suche $n: $(cat "$work/out.$n")"
done
[[ $(cat "$work/victim") == "bleibt so" ]] || fail "das Ziel der Verknüpfung wurde überschrieben"
[[ -L "$inst/program/tr.tmp" && -L "$work/elsewhere/program/tr.tmp" ]] ||
  fail "die Verknüpfung wurde entfernt"

# With a date, each hit says how its zone came about.
out=$("$inst/tarvic-cli" atlas --country D --place Berlin --date 01.07.1980 --time 12.00 --json) ||
  fail "Herleitung: exit $?"
[[ $out == *'"zone_derivation":["Zonenzeit MEZ −1:00","Sommerzeit +1:00","Zonendifferenz −2:00 (Zone 2:00 Ost)","Atlas: Zonentafel D001.trd #1, Eintrag 06.04.1980 02:00 -2.00"]'* ]] ||
  fail "Herleitung: $out"

# Latin-1 typed: "M\xfcnchen" is München.
out=$("$inst/tarvic-cli" atlas --country D --place $'M\xfcnchen' --json) ||
  fail "Latin-1-Ortsname nicht gefunden: $out"
[[ $out == *'"name":"München"'* && $out == *'"ort":"München"'* ]] || fail "Latin-1: $out"
printf '%s' "$out" | iconv -f UTF-8 -t UTF-8 > /dev/null || fail "kein gültiges UTF-8: $out"
echo "ok"
