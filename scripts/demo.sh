#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs them on generated sample inputs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/demo" -DVELMORA_BUILD_TESTS=OFF
bin="$root/build/demo/bin"
echo "Library version: $(sed -n 's/.*VELMORA_LIBRARY_VERSION_TEXT "\(.*\)"/\1/p' "$root/build/demo/generated/VelmoraVersion.h")"
out="$root/out"
mkdir -p "$out"

echo "== Pattrex: a generated pattern container (20 x 15 patterns of 160 x 120 pixels)"
rm -rf "$out/pattrex"
"$bin/PattrexSample" "$out/pattrex/container" 20 15 160 120
"$bin/Pattrex" "$out/pattrex/container" "$out/pattrex/patterns" "$out/pattrex/IndexingResults.txt"
echo "   $(ls "$out/pattrex/patterns" | wc -l) pattern images in $out/pattrex/patterns, table $out/pattrex/IndexingResults.txt"
