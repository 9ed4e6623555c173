#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quarvelin and then either runs the
# bundled example analysis (run) or the whole test suite (test).
#   scripts/setup.sh run    install, build, analyse examples/schulklasse
#   scripts/setup.sh test   install, build, run all tests (also under sanitizers,
#                           with the software extended type and on ARM64)
#   scripts/setup.sh aarch64  cross-build for ARM64, run the core's tests and
#                           the golden reports under qemu, compare with x86-64
#   scripts/setup.sh web    build the browser page build-web/quarvelin.html
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# libgraphviz-dev brings libgvc6, which holds the layout and rendering plugins
# the sociogram loads at run time (neato, sfdp, svg, png by cairo).
packages=(cmake ninja-build g++ pkgconf libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev xvfb xdotool fonts-dejavu-core fonts-liberation
          libxlsxwriter-dev libgraphviz-dev zlib1g-dev libpango1.0-dev libcairo2-dev)
if [ "$mode" = test ]; then
  packages+=(clang libclang-rt-14-dev python3-openpyxl python3-networkx unicode-data
            valgrind graphviz poppler-utils imagemagick)
fi
if [ "$mode" = test ] || [ "$mode" = aarch64 ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user-static googletest)
fi
# The page: emscripten (its optimiser needs acorn), npm for Graphviz in wasm
# and playwright-core, dpkg-dev to unpack the libraries' Debian sources, and
# for the page's tests Chromium and the locale sources that give the
# CLI its German decimals.
if [ "$mode" = test ] || [ "$mode" = web ]; then
  packages+=(emscripten node-acorn dpkg-dev chromium locales)
  # A Node.js from elsewhere brings its own npm, which Debian's would clash with.
  command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jobs=${QUARVELIN_JOBS:-$(nproc)}

build() {  # build FOLDER [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  ninja -C "$dir" -j "$jobs"
}

# The whole program with the software extended type: every test, and the
# same report bytes as the hardware build in build/.
soft() {
  build build-soft -DQUARVELIN_WERROR=ON -DQUARVELIN_SOFT_EXTENDED=ON -DQUARVELIN_BENCH=OFF -DQUARVELIN_WINDOW=OFF
  # Graphviz draws the same with either arithmetic: its sweep ran in build/.
  (cd build-soft && ctest --output-on-failure -j "$jobs" -E '^SoziogrammBilder')
  scripts/abgleich.sh build build-soft
}

# The same on ARM64 under qemu, the golden reports among the tests.
aarch64() {
  build build-aarch64 -DQUARVELIN_WERROR=ON -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DQUARVELIN_GTEST_SOURCE=/usr/src/googletest -DQUARVELIN_BENCH=OFF -DQUARVELIN_WINDOW=OFF \
    -DQUARVELIN_ZUSATZBIBLIOTHEKEN=OFF
  (cd build-aarch64 && ctest --output-on-failure -j "$jobs")
  scripts/abgleich.sh build build-aarch64 qemu-aarch64-static
}

# The page and the wasm module of its tests, in build-web/; the libraries
# for wasm are built once into build-web/wasm-bibliotheken.
web() {
  export NODE_PATH=/usr/share/nodejs
  # npm ci starts from nothing; once node_modules holds the locked packages it is done.
  [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error
  QUARVELIN_JOBS=$jobs web/bibliotheken.sh build-web/wasm-bibliotheken
  cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
    -DQUARVELIN_SOFT_EXTENDED=ON -DQUARVELIN_ZUSATZBIBLIOTHEKEN=OFF -DQUARVELIN_TESTS=OFF -DQUARVELIN_BENCH=OFF \
    -DQUARVELIN_WINDOW=OFF >/dev/null
  ninja -C build-web -j "$jobs" quarvelin-seite
  echo "== the page is $top/build-web/quarvelin.html ($(du -k build-web/quarvelin.html | cut -f1) KB)"
}

# The module under Node against the CLI of build/, then the page in Chromium.
webtests() {
  node --test web/tests/kern.test.mjs
  node --test web/tests/seite.test.mjs
  node --test web/tests/texte.test.mjs
  node --test web/tests/status.test.mjs
  node --test web/tests/fragebogen.test.mjs
}

case "$mode" in
run)
  build build
  work="$top/build/beispiel"
  mkdir -p "$work"
  cp examples/schulklasse/in.txt "$work/in.txt"
  build/quarvelin-cli -C "$work"
  echo "== the report of the example network (examples/schulklasse) is in $work/out.txt"
  ;;
test)
  build build -DQUARVELIN_WERROR=ON
  (cd build && ctest --output-on-failure -j "$jobs")
  echo "== again under AddressSanitizer and UndefinedBehaviorSanitizer"
  build build-sanitize -DQUARVELIN_WERROR=ON -DQUARVELIN_SANITIZE=ON -DQUARVELIN_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
  (cd build-sanitize && ctest --output-on-failure -j "$jobs")
  echo "== fuzzing the reader and the conversions"
  scripts/fuzz.sh 30
  echo "== with the software extended type"
  soft
  echo "== on ARM64 under qemu"
  aarch64
  echo "== the page: the module under Node, the page in Chromium"
  web
  webtests
  ;;
aarch64)
  build build
  aarch64
  ;;
web)
  web
  ;;
*)
  echo "usage: scripts/setup.sh run|test|aarch64|web" >&2
  exit 2
  ;;
esac
