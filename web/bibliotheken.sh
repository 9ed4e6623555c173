#!/usr/bin/env bash
# zlib and libxlsxwriter for WebAssembly, built with emcc from Debian's source
# packages into PREFIX (include/, lib/). A prefix that already holds both is
# left as it is.
#   web/bibliotheken.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "$1")
if [ -f "$prefix/lib/libxlsxwriter.a" ] && [ -f "$prefix/lib/libz.a" ]; then
  exit 0
fi
jobs=${QUARVELIN_JOBS:-6}
quellen="$prefix/quellen"
mkdir -p "$quellen"

# apt-get source needs deb-src entries: the machine's own deb entries, as
# sources. Written once, beside them.
if ! apt-get source --print-uris zlib >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  liste=$(mktemp)
  for datei in /etc/apt/sources.list.d/*.sources; do
    if [ -e "$datei" ] && [ "$(basename "$datei")" != quarvelin-deb-src.sources ]; then
      sed -e 's/^Types:.*/Types: deb-src/' "$datei"
      echo
    fi
  done >"$liste"
  for datei in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -e "$datei" ]; then
      sed -n 's/^deb \(.*\)$/deb-src \1/p' "$datei"
    fi
  done >"$liste.list"
  "${sudo[@]}" install -m 644 "$liste" /etc/apt/sources.list.d/quarvelin-deb-src.sources
  if [ -s "$liste.list" ]; then
    "${sudo[@]}" install -m 644 "$liste.list" /etc/apt/sources.list.d/quarvelin-deb-src.list
  fi
  rm -f "$liste" "$liste.list"
  "${sudo[@]}" apt-get update -qq
fi

# The newest version whose files the archive still serves: a mirror may keep
# a security update's binaries but not its sources.
holen() {  # PACKAGE: unpacked with Debian's patches into $quellen/PACKAGE
  local paket=$1 version
  [ -d "$quellen/$paket" ] && return
  for version in $(apt-cache showsrc "$paket" | sed -n 's/^Version: //p' | sort -rVu); do
    rm -rf "${quellen:?}/$paket"[-_]*
    if (cd "$quellen" && apt-get source -qq "$paket=$version" >/dev/null 2>&1); then
      mv "$(find "$quellen" -maxdepth 1 -type d -name "$paket-*" | head -1)" "$quellen/$paket"
      return
    fi
  done
  echo "== no source of $paket could be fetched" >&2
  exit 1
}

holen zlib
holen libxlsxwriter

# zlib's own build wants files that Debian's source leaves out; its library
# is the plain C files, with what its configure finds here.
mkdir -p "$prefix/lib" "$prefix/include" "$quellen/zlib-bau"
(
  cd "$quellen/zlib-bau"
  printf '%s\n' adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil |
    xargs -P "$jobs" -I{} emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c ../zlib/{}.c -o {}.o
  emar rcs "$prefix/lib/libz.a" ./*.o
)
cp "$quellen/zlib/zlib.h" "$quellen/zlib/zconf.h" "$prefix/include/"

emcmake cmake -S "$quellen/libxlsxwriter" -B "$quellen/libxlsxwriter-bau" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF >/dev/null
ninja -C "$quellen/libxlsxwriter-bau" -j "$jobs" install >/dev/null
echo "== zlib and libxlsxwriter for WebAssembly are in $prefix"
