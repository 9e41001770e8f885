#!/usr/bin/env bash
# Installs every Debian package the build, the data generators and the tests need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libswe-dev swe-basic-data swe-extra-data
  libsqlite3-dev libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-svg-dev qt6-translations-l10n fonts-noto-core fonts-dejavu-core poppler-utils
  lhasa tzdata libgeonames-common desktop-file-utils shared-mime-info
  libreoffice-writer-nogui
  python3
  xvfb xauth x11-utils
)
# Node.js with npm runs the atlas generator's package scripts; a machine that already has a
# Node.js with npm keeps it (Debian's npm package would conflict with other Node.js builds).
if ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
