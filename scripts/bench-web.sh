#!/usr/bin/env bash
# The 142-person default run in WebAssembly under Node against the native CLI
# with the software extended type (build-soft/), in one call, both bound to
# one core; prints both medians, their ratio and where the wasm run's time goes.
# Needs the page's module (scripts/setup.sh web).
#   scripts/bench-web.sh [repetitions, default 5]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=${QUARVELIN_JOBS:-4}
cmake -S . -B build-soft -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARVELIN_SOFT_EXTENDED=ON >/dev/null
ninja -C build-soft -j "$jobs" quarvelin-cli quarvelin-zufallsfaelle >/dev/null
ninja -C build-web -j "$jobs" quarvelin-kern >/dev/null
QUARVELIN_ZUFALLSFAELLE=build-soft/tests/quarvelin-zufallsfaelle taskset -c 0 node web/werkzeuge/messung.mjs "${1:-5}"
