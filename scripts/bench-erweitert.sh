#!/usr/bin/env bash
# The 142-person default run with the x87 type (build/) and with the software
# extended type (build-soft/), one after the other in one call; prints both
# medians and their ratio.
#   scripts/bench-erweitert.sh [repetitions, default 5]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
wiederholungen=${1:-5}
jobs=${QUARVELIN_JOBS:-4}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARVELIN_BENCH=ON >/dev/null
cmake -S . -B build-soft -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARVELIN_SOFT_EXTENDED=ON -DQUARVELIN_BENCH=ON >/dev/null
ninja -C build -j "$jobs" bench/bench_lauf >/dev/null
ninja -C build-soft -j "$jobs" bench/bench_lauf >/dev/null

median() {  # median of BM_Lauf/142 in ms
  "$1/bench/bench_lauf" --benchmark_filter='^BM_Lauf/142$' --benchmark_repetitions="$wiederholungen" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"/ { print $3 }'
}
hart=$(median build)
weich=$(median build-soft)
awk -v h="$hart" -v w="$weich" 'BEGIN { printf "142 persons, default run: x87 %.1f ms, software %.1f ms, ratio %.2f\n", h, w, w / h }'
