#!/usr/bin/env bash
# The desktop program under AddressSanitizer and UndefinedBehaviorSanitizer: builds the Qt
# layers with the sanitizers (GCC, Debug, in build-asan-qt/), runs the widget tests there
# (label qt, including the short soak run) and then the long soak run of the real main window
# with a fixed seed. Prints steps, commands, time, crashes and sanitizer errors; exits non-zero
# on any crash, sanitizer error or failed check.
#
#   bash scripts/soak.sh [STEPS [SEED]]      default 1000 steps, seed 20261215
#   SOAK_NUR=1 bash scripts/soak.sh          only the long run (the tree is built already)
set -euo pipefail
cd "$(dirname "$0")/.."
schritte=${1:-1000}
startwert=${2:-20261215}
jobs=${JOBS:-2}
dir=build-asan-qt
supp="$PWD/cmake/lsan_qt.supp"

if [ -z "${SOAK_NUR:-}" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVIC_SANITIZE=ON \
    -DTARVIC_BENCH=OFF -DTARVIC_REFERENCE=OFF
  # Only the widget tests and what they need.
  mapfile -t ziele < <(ctest --test-dir "$dir" -N -L qt | sed -n 's/^ *Test *#[0-9]*: //p')
  cmake --build "$dir" -j "$jobs" --target "${ziele[@]}"
  ctest --test-dir "$dir" -L qt --output-on-failure -j "$jobs"
fi

log="$dir/soak.log"
beginn=$(date +%s)
set +e
env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  TARVIC_SOAK_SCHRITTE="$schritte" TARVIC_SOAK_STARTWERT="$startwert" \
  timeout 3600 "$dir/tests/shell/soak_test" >"$log" 2>&1
rc=$?
set -e
dauer=$(($(date +%s) - beginn))
fehler=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log" || true)
abstuerze=$(grep -cE "Received signal|AddressSanitizer: (SEGV|BUS|FPE|ILL|ABRT)|deadly signal" \
  "$log" || true)
if [ "$rc" -gt 128 ] && [ "$abstuerze" -eq 0 ]; then abstuerze=1; fi
grep -E "Soak:|FAIL" "$log" || true
echo "Soak unter ASan/UBSan: $schritte Schritte, Startwert $startwert, $dauer s," \
  "Exit $rc, Abstürze $abstuerze, Sanitizer-Fehler $fehler (Protokoll: $log)"
[ "$rc" -eq 0 ] && [ "$fehler" -eq 0 ] && [ "$abstuerze" -eq 0 ]
