#!/usr/bin/env bash
# Builds KOVRIL (the programs only, preset "programs") and starts it in this
# terminal, in the folder it was called from: the files you name are looked
# for and written there. When nothing changed it starts at once and prints
# nothing; a failing build shows its output.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")"
source scripts/dependencies.sh
kovril_install_dependencies
log=$(mktemp)
trap 'rm -f "$log"' EXIT
[ -x build/kovril ] || echo "Building KOVRIL into build/ (a minute or two the first time)..."
if ! { cmake --preset programs && cmake --build --preset programs -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
program=$(pwd)/build/kovril
cd "$here"
rm -f "$log"
trap - EXIT
exec "$program"
