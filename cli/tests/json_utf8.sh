#!/usr/bin/env bash
# Every --json answer is valid UTF-8, whatever bytes came in: Latin-1 text is converted, and
# other bytes that form no character become U+FFFD.
# Usage: json_utf8.sh TARVIC-CLI
set -euo pipefail
cli=$1
fail() {
  echo "FEHLER: $*" >&2
  exit 1
}
check() {
  local out
  out=$("$@" 2> /dev/null) || true
  [[ -n $out ]] || fail "keine Ausgabe: $*"
  printf '%s' "$out" | iconv -f UTF-8 -t UTF-8 > /dev/null || fail "kein gültiges UTF-8: $*"
  printf '%s' "$out"
}
chart=(chart --date 15.05.1970 --time 14:30 --zone -1:00 --lon 13e24 --lat 52n31
  --ephem /nonexistent-ephemeris-directory --json)
out=$(check "$cli" "${chart[@]}" --name $'J\xfcrgen M\xfcller' --ort $'K\xf6ln')
[[ $out == *'"name":"Jürgen Müller"'* ]] || fail "Latin-1-Name nicht umgewandelt: $out"
# A UTF-8 name stays as typed; a broken one is still valid UTF-8 in the answer.
out=$(check "$cli" "${chart[@]}" --name 'Jürgen Müller')
[[ $out == *'"name":"Jürgen Müller"'* ]] || fail "UTF-8-Name: $out"
check "$cli" "${chart[@]}" --name $'J\xc3\xbcrgen \xe2\x82\xc0\x80\xed\xa0\x80' > /dev/null
out=$(check "$cli" atlas --country $'\xff\xfe' --place $'\xc3' --root /nonexistent --json)
[[ $out == *'"meldungen"'* ]] || fail "atlas: $out"
echo "ok"
