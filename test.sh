#!/usr/bin/env bash
# Builds KOVRIL and runs every test: once with warnings as errors, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer; then runs the fuzz
# targets of the file readers briefly.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
kovril_install_dependencies
jobs=$(nproc)
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz targets"
scripts/fuzz.sh 15
