#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (CMake option QUARVELIN_FUZZ, in
# build-fuzz/) and runs each for SECONDS (default 30).
set -euo pipefail
seconds=${1:-30}
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-fuzz"
targets=(fuzz_eingabe fuzz_umwandlung fuzz_fragebogen)
cmake -S "$top" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DQUARVELIN_FUZZ=ON -DQUARVELIN_TESTS=OFF -DQUARVELIN_BENCH=OFF -DQUARVELIN_WINDOW=OFF \
  -DQUARVELIN_ZUSATZBIBLIOTHEKEN=OFF >/dev/null
ninja -C "$out" -j "$(nproc)" "${targets[@]}"
for target in "${targets[@]}"; do
  mkdir -p "$out/$target-corpus"
  echo "== $target for ${seconds}s"
  ASAN_OPTIONS=handle_sigfpe=0 UBSAN_OPTIONS=handle_sigfpe=0 \
    "$out/tests/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -artifact_prefix="$out/$target-" \
    "$out/$target-corpus" 2>&1 | tail -n 3
done
