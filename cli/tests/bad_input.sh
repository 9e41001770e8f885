#!/usr/bin/env bash
# No input makes a command abort, hang or read without limit: every case below ends within the
# time limit with a German message and a non-zero exit (not a signal, not the last-resort
# handler's 70). Output that cannot be written is a failure too.
# Usage: bad_input.sh TARVIC-CLI [render]
set -uo pipefail
cli=$1
with_render=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/pipe"
failures=0
chart=(--date 15.05.1970 --time 14:30 --zone -1:00 --lon 13e24 --lat 52n31
  --ephem /nonexistent-ephemeris-directory)
expect_refused() {
  timeout 20 "$cli" "$@" > /dev/null 2> "$work/err"
  local rc=$?
  if ((rc == 0 || rc == 70 || rc >= 124)) || ! grep -q '[a-zäöü]' "$work/err"; then
    echo "FEHLER (exit $rc): tarvic-cli $* -- $(head -c 300 "$work/err")" >&2
    failures=$((failures + 1))
  fi
}
# Files that are no files, or endless.
expect_refused countries --list /dev/zero
expect_refused countries --list "$work"
expect_refused countries --list "$work/pipe"
expect_refused countries --list "$work/fehlt.txt"
: > "$work/leer.txt"
expect_refused countries --list "$work/leer.txt" --all
expect_refused countries --list /dev/null
printf 'D    Deutschland\n' > "$work/liste.txt"
expect_refused countries --list "$work/liste.txt" --root "$work/kein-atlas"
# The installation's settings file as a pipe, a device or a folder: never read, never waited
# for (commands that need no settings run as usual).
mkdir -p "$work/inst/program"
cp "$cli" "$work/inst/"
for kind in pipe device folder; do
  rm -rf "$work/inst/program/pparam.ini"
  case $kind in
    pipe) mkfifo "$work/inst/program/pparam.ini" ;;
    device) ln -s /dev/zero "$work/inst/program/pparam.ini" ;;
    folder) mkdir "$work/inst/program/pparam.ini" ;;
  esac
  timeout 20 "$work/inst/tarvic-cli" positions 2451545 > /dev/null 2> "$work/err"
  rc=$?
  if ((rc != 0)) || ! grep -q "Hinweis: .*pparam.ini" "$work/err"; then
    echo "FEHLER (exit $rc): pparam.ini als $kind -- $(head -c 300 "$work/err")" >&2
    failures=$((failures + 1))
  fi
done
# Numbers: whole text, range, no NaN or infinity.
for jd in nan inf -inf 1e400 2451545x ' 2451545' '' 0x10 9e6; do
  expect_refused positions --ephem /nonexistent "$jd"
done
for v in nan inf 1e400 '23 ' 91 abc; do
  expect_refused houses --ramc 10 --obliquity 23 --lat "$v" --system koch
done
for v in nan -inf 1e400 2e6 '10 ' 10x; do
  expect_refused houses --ramc "$v" --obliquity 23 --lat 50 --system koch
done
expect_refused houses --ramc 10 --obliquity 23 --lat
for t in 99999999999 24.00 12.60 -1.00 12.5x nan; do
  expect_refused atlas --country D --place Berlin --date 01.01.2000 --time "$t"
done
for d in 31.02.2000 29.02.1900 01.01.-200 1.1.2000 01.13.2000 01.01.20000 x; do
  expect_refused atlas --country D --place Berlin --date "$d"
done
for n in 0 -5 5abc 1e3 99999999999999999999 nan; do
  expect_refused bench-chart --ephem /nonexistent "$n"
done
for y in ' 2001' 2001.5 99999999999999999999 nan 1e3x; do
  expect_refused chart "${chart[@]}" --type solar "$y"
done
expect_refused chart "${chart[@]}" --type transit 01.01.2024 12:00junk
expect_refused chart "${chart[@]}" --type lunar 31.02.2024
for f in --date --time --zone --lon --lat; do
  for v in nan inf 99999999999999999999 13e24xyz 12:00junk ' 12' 1e2x ''; do
    expect_refused chart "${chart[@]}" "$f" "$v"
  done
done
if [[ $with_render == render ]]; then
  export QT_QPA_PLATFORM=offscreen
  for p in abc 99999999999 8 -2 1.5 ' 1'; do
    expect_refused render "${chart[@]}" --panel "$p" --out "$work/x.png"
  done
  for s in 800x600junk 99999999999x600 800x 49x600 nanxnan 800*600; do
    expect_refused render "${chart[@]}" --size "$s" --out "$work/x.png"
  done
  for n in 1e3 0 -1 abc; do
    expect_refused render --doc "$work/x.tvc" --first "$n" --out "$work/x.png"
  done
  expect_refused render --doc /dev/zero --out "$work/x.png"
  expect_refused render --doc "$work" --out "$work/x.png"
  expect_refused render --doc "$work/pipe" --out "$work/x.png"
  expect_refused render "${chart[@]}" --out "$work/x.gif"
  expect_refused render "${chart[@]}" --out
fi
# Standard output on a full device.
timeout 20 "$cli" houses --ramc 10 --obliquity 23 --lat 50 --system koch > /dev/full 2> "$work/err"
rc=$?
if ((rc == 0 || rc >= 124)) || ! grep -q 'Ausgabe ließ sich nicht' "$work/err"; then
  echo "FEHLER (exit $rc): Ausgabe auf /dev/full -- $(cat "$work/err")" >&2
  failures=$((failures + 1))
fi
((failures == 0)) || exit 1
echo "ok"
