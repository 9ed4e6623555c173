#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 30).
set -euo pipefail
seconds=${1:-30}
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build-fuzz"
mkdir -p "$out"
core=(textio/textfile.cpp textio/umwandlung.cpp textio/zahlformat.cpp textio/fehler.cpp basis/gleitkomma.cpp basis/fehlschlag.cpp
      basis/erweitert.cpp)
for target in fuzz_eingabe fuzz_umwandlung; do
  (cd "$top" && clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
      -fnon-call-exceptions -fno-math-errno -I. "tests/fuzz/$target.cpp" "${core[@]}" -o "$out/$target")
  mkdir -p "$out/$target-corpus"
  echo "== $target for ${seconds}s"
  ASAN_OPTIONS=handle_sigfpe=0 UBSAN_OPTIONS=handle_sigfpe=0 \
    "$out/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -artifact_prefix="$out/$target-" "$out/$target-corpus" 2>&1 | tail -n 3
done
