#!/usr/bin/env bash
# Timed fuzzing: runs EACH libFuzzer target (fuzz/<name>.cpp) for a time budget, beyond the
# one corpus replay that the tests (and the CI) do.
#
# Builds the fuzz targets in the clang tree with AddressSanitizer and UndefinedBehaviorSanitizer
# as scripts/test.sh does (build-asan/), then runs every target, or only the ones named, on a
# working copy of its regression corpus fuzz/corpus/<name>/. Everything a run finds goes to the
# output folder (default fuzz-out/):
#   fuzz-out/<name>/crash-*, leak-*, timeout-*, oom-*   inputs that crash, leak, hang or blow up
#   fuzz-out/<name>/corpus/                              inputs that reached new code
#   fuzz-out/<name>/log.txt                              libFuzzer's output
# A new crash stays there (later runs add to it); to keep it as a regression case, copy it into
# fuzz/corpus/<name>/ once the fault is mended. Exit status 1 when any target found something.
#
# Usage: scripts/fuzz.sh [-t SECONDS] [-o OUTDIR] [-j BUILD-JOBS] [--no-build] [TARGET...]
#   -t SECONDS   time budget per target (default 60)
#   -o OUTDIR    output folder (default fuzz-out)
#   -j JOBS      parallel build jobs (default: number of processors)
#   --no-build   use the targets already built in build-asan/
#   TARGET       fuzz target names (file names in fuzz/ without .cpp), e.g. cli_parse aaf
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
out=fuzz-out
jobs=$(nproc)
build=1
targets=()
while (($#)); do
  case "$1" in
    -t) seconds=$2; shift 2 ;;
    -o) out=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    -h | --help) sed -n '2,25p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unbekannte Option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: -t braucht Sekunden (ganze Zahl ab 1)" >&2; exit 2; }
if ((${#targets[@]} == 0)); then
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
for t in "${targets[@]}"; do
  [[ -f fuzz/$t.cpp ]] || { echo "fuzz.sh: kein Fuzz-Ziel fuzz/$t.cpp" >&2; exit 2; }
done

if ((build)); then
  launcher=()
  if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # The sanitizer tree of scripts/test.sh (CMakePresets.json), which holds the fuzz targets.
  cmake --preset sanitizer "${launcher[@]}"
  cmake --build build-asan -j "$jobs" --target "${targets[@]/#/fuzz_}"
fi

found=0
for t in "${targets[@]}"; do
  dir=$out/$t
  mkdir -p "$dir/corpus"
  before=$(find "$dir" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' \
    -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
  echo "== $t: $seconds s"
  # New inputs go to the first corpus folder (the working copy); the regression corpus is
  # only read.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-asan/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$dir/" "$dir/corpus" "fuzz/corpus/$t" > "$dir/log.txt" 2>&1 || true
  after=$(find "$dir" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' \
    -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log.txt" | grep -o '[0-9]*$' || echo "?")
  if ((after > before)); then
    echo "   $((after - before)) neue Funde in $dir/ ($runs Läufe), siehe $dir/log.txt"
    found=1
  else
    echo "   nichts gefunden ($runs Läufe)"
  fi
done
exit "$found"
