#!/usr/bin/env bash
# Builds KOVRIL and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
kovril_install_dependencies
cmake --preset default >/dev/null
cmake --build --preset default --target kovril -j "$(nproc)"
exec ./build/kovril
