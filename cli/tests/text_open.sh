#!/usr/bin/env bash
# "text setup" and "text open" with a PATH of stub programs and a profile of their own: the
# search stores the first find, the document reaches the program as one argument, and without
# any word processor nothing is stored and nothing started.
# Usage: text_open.sh TARVIC-CLI
set -euo pipefail
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FEHLER: $*" >&2
  exit 1
}
mkdir -p "$tmp/bin" "$tmp/cfg" "$tmp/inst/program"
cat > "$tmp/bin/abiword" << STUB
#!/bin/sh
printf '%s\n' "\$@" > "$tmp/args.tmp" && /bin/mv "$tmp/args.tmp" "$tmp/args"
STUB
chmod +x "$tmp/bin/abiword"
cd "$tmp/inst"
export XDG_CONFIG_HOME=$tmp/cfg

# Nothing installed: nothing stored, exit code 1.
out=$(PATH=/nonexistent "$cli" text setup --json 2> "$tmp/err") && fail "setup ohne Programm: 0"
[[ $out == '{"stored":false,"rtf_edit":"","rtf_edit2":"",'* ]] || fail "setup ohne Programm: $out"
grep -q 'Textverarbeitungsprogramm jetzt einrichten? (nein)' "$tmp/err" || fail "keine Frage"
[[ ! -e $tmp/cfg/Vireon/Tarvic.ini ]] || fail "Profil ohne Fund geschrieben"

out=$(PATH=$tmp/bin "$cli" text setup --json)
[[ $out == "{\"stored\":true,\"rtf_edit\":\"$tmp/bin/abiword\",\"rtf_edit2\":\"abiword\","* ]] ||
  fail "setup: $out"
grep -qx "RtfEdit2=\"abiword\"" "$tmp/cfg/Vireon/Tarvic.ini" || fail "Profil: $(cat "$tmp/cfg/Vireon/Tarvic.ini")"

doc="$tmp/GeburtsDeutung a \$(touch pwned); b.rtf"
printf '{\\rtf1}' > "$doc"
PATH=/nonexistent "$cli" text open "$doc" || fail "open"
for _ in $(seq 100); do [[ -e $tmp/args ]] && break; sleep 0.05; done
[[ $(cat "$tmp/args") == "$doc" ]] || fail "Argument: $(cat "$tmp/args" 2> /dev/null)"
[[ ! -e pwned && ! -e $tmp/pwned ]] || fail "Name durch eine Shell gelesen"
grep -qx "$tmp/bin/abiword" program/debug.txt || fail "debug.txt: $(cat program/debug.txt)"
"$cli" text open "$tmp/fehlt.rtf" 2> /dev/null && fail "open ohne Dokument: 0"
echo "ok"
