#!/usr/bin/env bash
# The installed tarvic-cli finds its data from its own location, whatever the working
# directory: the ephemeris folder and the atlas root of its program/pparam.ini (relative paths
# against the installation, backslashes accepted), the country list beside it; explicit
# options still win.
# Usage: installation.sh TARVIC-CLI LIBTRVA.SO DEFAULTSGEN EPHEMGEN MAKE-ATLAS
set -euo pipefail
cli=$1 lib=$2 defaultsgen=$3 ephemgen=$4 make_atlas=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
inst=$work/inst
mkdir -p "$inst/program" "$work/elsewhere/program"
cp "$cli" "$lib" "$inst/"
"$defaultsgen" --missing-only "$inst/program" > /dev/null
"$ephemgen" "$inst/ephem" --from 2451000 --to 2452000 > /dev/null
"$make_atlas" "$inst"
fail() {
  echo "FEHLER: $*" >&2
  exit 1
}
cd "$work/elsewhere"

# Positions with every body: the ephemeris folder of the settings was found.
out=$("$inst/tarvic-cli" positions 2451545) || fail "positions: exit $?"
[[ $out != *'"missing"'* ]] || fail "positions ohne Ephemeriden: $out"
out=$("$inst/tarvic-cli" chart --date 01.01.2000 --time 12:00 --zone 0:00 --lon 13e24 \
  --lat 52n31 --json) || fail "chart: exit $?"
[[ $out != *'"missing"'* ]] || fail "chart ohne Ephemeriden: $out"
# The atlas root and the country list.
out=$("$inst/tarvic-cli" atlas --country D --place Berlin --json) || fail "atlas: exit $?"
[[ $out == *'"name":"Berlin"'* ]] || fail "atlas: $out"
out=$("$inst/tarvic-cli" countries --json) || fail "countries: exit $?"
[[ $out == *'"code":"D"'* ]] || fail "countries: $out"
# A return at an atlas place reads its clock in the zone in force there, not in the birth's.
out=$("$inst/tarvic-cli" chart --date 10.07.1879 --time 12:00 --zone -0:53:36 --lon 13e24 \
  --lat 52n31 --ort Berlin --land D --type solar 2000 --json) || fail "solar: exit $?"
[[ $out == *'"zeit_diff":-1.000000'* ]] || fail "solar in der Zone von 2000: $out"
# A transit's clock time is read in that zone too.
out=$("$inst/tarvic-cli" chart --date 10.07.1879 --time 12:00 --zone -0:53:36 --lon 13e24 \
  --lat 52n31 --ort Berlin --land D --type transit 01.01.2000 12:00 --json) ||
  fail "transit: exit $?"
[[ $out == *'"zeit_diff":-1.000000'* && $out == *'"gr_time":11.0'* ]] ||
  fail "transit in der Zone von 2000: $out"

# Started through a link from elsewhere: still its own installation.
mkdir -p "$work/bin"
ln -s "$inst/tarvic-cli" "$work/bin/tarvic-cli"
out=$("$work/bin/tarvic-cli" positions 2451545) || fail "Verknüpfung: exit $?"
[[ $out != *'"missing"'* ]] || fail "Verknüpfung: $out"

# Settings with other folders, in the backslash form: ".\daten\eph\" and "karten\".
mkdir -p "$inst/daten"
mv "$inst/ephem" "$inst/daten/eph"
mv "$inst/atlas" "$inst/karten"
perl -0777 -pi -e 's/\x06ephem\//\x0c.\\daten\\eph\\/; s/\x06atlas\//\x07karten\\/' \
  "$inst/program/pparam.ini"
out=$("$inst/tarvic-cli" positions 2451545) || fail "positions (Rückstriche): exit $?"
[[ $out != *'"missing"'* ]] || fail "positions (Rückstriche): $out"
out=$("$inst/tarvic-cli" atlas --country D --place Bonn) || fail "atlas (Rückstriche): exit $?"
[[ $out == *Bonn* ]] || fail "atlas (Rückstriche): $out"

# Explicit options win over the settings.
out=$("$inst/tarvic-cli" positions --ephem "$work/nirgends" 2451545) || true
[[ $out == *'"missing"'* ]] || fail "--ephem nicht beachtet: $out"
if "$inst/tarvic-cli" atlas --root "$work/nirgends" --country D --place Bonn > /dev/null 2>&1; then
  fail "--root nicht beachtet"
fi
echo "ok"
