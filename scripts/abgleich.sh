#!/usr/bin/env bash
# The reports of two builds, byte for byte: the random runs of the
# differential test and the 142-person network, with the sociogram's
# description in both views, and the descriptions of larger random networks.
#   scripts/abgleich.sh REFERENCE-BUILD OTHER-BUILD [RUNNER...]
# RUNNER (qemu-aarch64 -L ..., say) runs the other build's program.
set -euo pipefail
referenz=$1
anderer=$2
shift 2
faelle=${QUARVELIN_ABGLEICH_FAELLE:-300}
ziel=$(mktemp -d)
trap 'rm -rf "$ziel"' EXIT
"$referenz/tests/quarvelin-berichtsabzug" "$faelle" >"$ziel/referenz"
"$@" "$anderer/tests/quarvelin-berichtsabzug" "$faelle" >"$ziel/anderer"
if cmp -s "$ziel/referenz" "$ziel/anderer"; then
  echo "== $anderer writes the same bytes as $referenz: $(grep -c '^== ' "$ziel/referenz") runs, $(grep -c '^Fehler: .' "$ziel/referenz") of them failures, $(grep -c '^-- ' "$ziel/referenz") descriptions"
else
  echo "== $anderer and $referenz differ:" >&2
  diff <(tr -d '\r' <"$ziel/referenz") <(tr -d '\r' <"$ziel/anderer") | head -20 >&2
  exit 1
fi
