#!/usr/bin/env bash
# Checks that the tracked C++ sources conform to .clang-format; changes nothing. Prints each
# deviation and exits non-zero when there is one. `clang-format -i FILE` mends a file.
# Skipped: generated tables (*.inc, written by the generators in datagen/) and anything under a
# third_party/ folder. Hand-aligned tables in our own code are marked with
# "// clang-format off" / "// clang-format on".
#
#   bash scripts/check_format.sh [FILE...]     default: every tracked C++ file
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# > 0)); then
  files=("$@")
elif git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' ':!:*third_party/*')
else
  mapfile -t files < <(find . -path ./build\* -prune -o -path '*/third_party' -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print | sort)
fi
if ((${#files[@]} == 0)); then
  echo "check_format: keine C++-Dateien gefunden" >&2
  exit 1
fi
if clang-format --dry-run -Werror "${files[@]}"; then
  echo "check_format: ${#files[@]} Dateien entsprechen .clang-format"
else
  echo "check_format: Abweichungen von .clang-format (beheben mit clang-format -i DATEI)" >&2
  exit 1
fi
