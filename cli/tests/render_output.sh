#!/usr/bin/env bash
# render writes its file whole or not at all: a full device, a file-size limit hit in the
# middle of the write, and a folder that cannot be written are reported with a non-zero exit,
# and no partial file is left under the final name (an older file stays as it was).
# Usage: render_output.sh TARVIC-CLI
set -uo pipefail
cli=$1
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() {
  echo "FEHLER: $*" >&2
  exit 1
}
chart=(--date 15.05.1970 --time 14:30 --zone -1:00 --lon 13e24 --lat 52n31
  --ephem /nonexistent-ephemeris-directory --size 800x600)
render() { "$cli" render "${chart[@]}" --out "$@" 2> "$work/err"; }

# A complete file first.
render "$work/rad.png" || fail "render: $(cat "$work/err")"
cp "$work/rad.png" "$work/old.png"

# The full device behind a link, for each format.
for ext in png svg pdf; do
  ln -sf /dev/full "$work/voll.$ext"
  if render "$work/voll.$ext"; then fail "$ext auf /dev/full als Erfolg gemeldet"; fi
  grep -q "kein Platz mehr" "$work/err" || fail "$ext: $(cat "$work/err")"
done

# The disk fills up in the middle of the write (a file-size limit of 4 KB): the older file
# stays whole, and no temporary file is left.
if (trap '' XFSZ && ulimit -f 4 && render "$work/rad.png"); then
  fail "abgebrochenes Schreiben als Erfolg gemeldet"
fi
cmp -s "$work/rad.png" "$work/old.png" || fail "die alte Datei wurde beschädigt"
[[ -z $(find "$work" -name '.rad.png.*') ]] || fail "Teildatei liegt herum"

# A folder that cannot be written (as root: a folder of the read-only /proc).
mkdir "$work/nur-lesen"
chmod 555 "$work/nur-lesen"
target="$work/nur-lesen/rad.svg"
((EUID == 0)) && target=/proc/rad.svg
if render "$target"; then fail "schreibgeschützter Ordner als Erfolg gemeldet"; fi
grep -q "lässt sich nicht anlegen" "$work/err" || fail "Ordner: $(cat "$work/err")"
[[ ! -e $target ]] || fail "Datei im schreibgeschützten Ordner"

# A folder as the target.
mkdir "$work/ordner.svg"
if render "$work/ordner.svg"; then fail "Ordner als Ziel als Erfolg gemeldet"; fi
echo "ok"
