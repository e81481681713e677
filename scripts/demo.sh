#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs them on generated sample inputs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/demo" -DVELMORA_BUILD_TESTS=OFF
bin="$root/build/demo/bin"
echo "Library version: $(sed -n 's/.*VELMORA_LIBRARY_VERSION_TEXT "\(.*\)"/\1/p' "$root/build/demo/generated/VelmoraVersion.h")"
