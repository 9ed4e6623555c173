#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quarvelin and then either runs the
# bundled example analysis (run) or the whole test suite (test).
#   scripts/setup.sh run    install, build, analyse examples/schulklasse
#   scripts/setup.sh test   install, build, run all tests (also under sanitizers)
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# libgraphviz-dev brings libgvc6, which holds the layout and rendering plugins
# the sociogram loads at run time (neato, sfdp, svg, png by cairo).
packages=(cmake ninja-build g++ pkgconf libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev xvfb xdotool fonts-dejavu-core fonts-liberation
          libxlsxwriter-dev libgraphviz-dev)
if [ "$mode" = test ]; then
  packages+=(clang libclang-rt-14-dev python3-openpyxl)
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

jobs=$(nproc)

build() {  # build FOLDER [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  ninja -C "$dir" -j "$jobs"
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
  ;;
*)
  echo "usage: scripts/setup.sh run|test" >&2
  exit 2
  ;;
esac
