#!/usr/bin/env bash
# Builds and starts the loopback dev server alone (platform, game and team servers); extra
# arguments go to it (see tools/devserver/README.md). It prints its three ports.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"$(nproc)" --target devserver >&2
exec "$build/tools/devserver/devserver" --fixtures "$PWD/res/devserver" "$@"
