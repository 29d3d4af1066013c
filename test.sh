#!/usr/bin/env bash
# Builds KOVRIL and runs every test: once with warnings as errors, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer; then runs the fuzz
# targets of the file readers briefly (KOVRIL_FUZZ_SECONDS each, default 3;
# scripts/fuzz.sh SECONDS runs them longer). On success it prints a line a
# step; a failing step shows its whole output and stops.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
kovril_install_dependencies tests
jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# step NAME COMMAND...: runs the command with its output kept aside.
step() {
  local name=$1
  shift
  local log="$logs/$name.log"
  local start=$SECONDS
  if ! "$@" >"$log" 2>&1; then
    echo "== $name FAILED"
    cat "$log"
    exit 1
  fi
  local said
  said=$(grep -E "tests passed|^== fuzzing|^Done [0-9]+ runs" "$log" |
    sed -E 's/^== fuzzing ([a-z_]+).*/\1:/; s/^Done ([0-9]+) runs in ([0-9]+) second.*/\1 runs in \2 s;/' |
    tr '\n' ' ' || true)
  echo "$name: ok in $((SECONDS - start)) s${said:+ - $said}"
}

for preset in default sanitize; do
  step "$preset-build" sh -c "cmake --preset $preset && cmake --build --preset $preset -j $jobs"
  step "$preset-tests" ctest --preset "$preset" -j "$jobs"
done
step fuzz scripts/fuzz.sh "${KOVRIL_FUZZ_SECONDS:-3}"
