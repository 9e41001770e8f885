#!/usr/bin/env bash
# tarvic-cli shows what the desktop program of its installation shows: the aspects of
# "orb_par.ini" and the colours of "bild_par.ini" in program/, or in the folder named by
# --settings; the shipped values where a file is missing, and with a note where it is damaged.
# Usage: installed_settings.sh TARVIC-CLI DEFAULTSGEN
set -euo pipefail
cli=$1 defaultsgen=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
inst=$work/inst
mkdir -p "$inst/program" "$work/other" "$work/elsewhere"
cp "$cli" "$inst/"
"$defaultsgen" "$inst/program" > /dev/null
fail() {
  echo "FEHLER: $*" >&2
  exit 1
}
cd "$work/elsewhere"
chart=(--date 15.05.1970 --time 14:30 --zone -1:00 --lon 13e24 --lat 52n31
  --ephem /nonexistent-ephemeris-directory)
aspects() {
  "$@" chart "${chart[@]}" --aspects --json 2> "$work/err" | grep -o '"list":\[[^]]*\]'
}
# An orb table file of zeros: no aspect is found at all.
head -c 16128 /dev/zero > "$work/other/orb_par.ini"

shipped=$(aspects "$inst/tarvic-cli") || fail "chart mit den installierten Orben"
[[ $shipped == *'"a_name":"Sonne"'* ]] || fail "keine Aspekte mit den mitgelieferten Orben: $shipped"
# Without any settings file (a bare program): the shipped values, the same aspects.
mkdir -p "$work/bare"
cp "$cli" "$work/bare/"
bare=$(cd "$work/bare" && aspects ./tarvic-cli) || fail "chart ohne Einstellungen"
[[ $bare == "$shipped" ]] || fail "ohne Dateien andere Aspekte: $bare"
# The installed file counts ...
cp "$work/other/orb_par.ini" "$inst/program/orb_par.ini"
[[ $(aspects "$inst/tarvic-cli") == '"list":[]' ]] || fail "orb_par.ini der Installation nicht gelesen"
# ... and --settings names another folder.
"$defaultsgen" "$inst/program" > /dev/null
[[ $(aspects "$inst/tarvic-cli" --settings "$work/other") == '"list":[]' ]] ||
  fail "--settings nicht beachtet"
# A damaged file: a note, and the shipped orbs.
head -c 100 /dev/zero > "$inst/program/orb_par.ini"
[[ $(aspects "$inst/tarvic-cli") == "$shipped" ]] || fail "beschädigte orb_par.ini"
grep -q 'Hinweis: .*orb_par.ini ist beschädigt' "$work/err" || fail "kein Hinweis: $(cat "$work/err")"
"$defaultsgen" "$inst/program" > /dev/null
# A folder that is not there is refused.
if "$inst/tarvic-cli" --settings "$work/fehlt" chart "${chart[@]}" > /dev/null 2>&1; then
  fail "--settings mit fehlendem Ordner angenommen"
fi

# The wheel in the colours of the installed "bild_par.ini": the first sign colour (red in the
# low byte, at byte 30 after five sizes and five switches) becomes #010203.
render() {
  "$@" render "${chart[@]}" --size 400x300 --out "$work/wheel.svg" 2> /dev/null ||
    fail "render: exit $?"
}
render "$inst/tarvic-cli"
grep -q 'fill="#cc0000"' "$work/wheel.svg" || fail "mitgelieferte Zeichenfarbe fehlt"
perl -0777 -pi -e 'substr($_, 30, 4) = pack("V", 0x030201)' "$inst/program/bild_par.ini"
render "$inst/tarvic-cli"
grep -q 'fill="#010203"' "$work/wheel.svg" || fail "Farbe der installierten bild_par.ini fehlt"
cp "$inst/program/bild_par.ini" "$work/other/"
"$defaultsgen" "$inst/program" > /dev/null
render "$inst/tarvic-cli" --settings "$work/other"
grep -q 'fill="#010203"' "$work/wheel.svg" || fail "bild_par.ini aus --settings nicht gelesen"
echo "ok"
