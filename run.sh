#!/usr/bin/env bash
# Builds KOVRIL and starts it in this terminal, in the folder it was called
# from: the files you name are looked for and written there.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")"
source scripts/dependencies.sh
kovril_install_dependencies
cmake --preset default >/dev/null
cmake --build --preset default --target kovril -j "$(nproc)"
program=$(pwd)/build/kovril
cd "$here"
exec "$program"
