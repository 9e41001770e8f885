#!/usr/bin/env bash
# The atlas look-up says what the input sheet does with the hits: takes the one hit of exactly
# the typed name, or asks; a name found only as the beginning of a longer one is never taken.
# Usage: atlas_exact.sh TARVIC-CLI LIBTRVA.SO MAKE-ATLAS
set -euo pipefail
cli=$1 lib=$2 make_atlas=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program"
cp "$cli" "$lib" "$work/"
"$make_atlas" "$work"
fail() {
  echo "FEHLER: $*" >&2
  exit 1
}
json() { "$work/tarvic-cli" atlas --country D --place "$1" --json; }

# place typed | what the JSON answer must hold
while IFS='|' read -r place expected; do
  out=$(json "$place") || fail "$place: exit $?"
  [[ $out == *"$expected"* ]] || fail "$place: $out (erwartet $expected)"
done <<'CASES'
Berlin|"name":"Berlin","zonen_ref":"001","laenge_text":"13E24","breite_text":"52N31","laenge":13.24,"breite":52.31,"genau":true}],"eindeutig":0,"meldungen":[]
münchen|"name":"München","zonen_ref":"001","laenge_text":"11E35","breite_text":"48N8","laenge":11.35,"breite":48.08,"genau":true}],"eindeutig":0
Münch|"name":"München","zonen_ref":"001","laenge_text":"11E35","breite_text":"48N8","laenge":11.35,"breite":48.08,"genau":false}],"eindeutig":null
B|"genau":false},{"name":"Bonn"
B|"eindeutig":null
CASES

out=$("$work/tarvic-cli" atlas --country D --place Münch) || fail "Münch: exit $?"
[[ $out == *"Kein Ort heißt genau so: einer der Orte ist zu wählen"* ]] || fail "Münch: $out"
out=$("$work/tarvic-cli" atlas --country D --place Berlin) || fail "Berlin: exit $?"
[[ $out != *"zu wählen"* && $out == *$'Zone 001\tgenau'* ]] || fail "Berlin: $out"
echo "ok"
