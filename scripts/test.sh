#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a plain build and one
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --tests

jobs=$(nproc)
echo "== plain build (RelWithDebInfo)"
"$root/scripts/build.sh" "$root/build/release" -DVELMORA_BUILD_TESTS=ON
(cd "$root/build/release" && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build (address, undefined)"
"$root/scripts/build.sh" "$root/build/sanitize" -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build/sanitize" && ctest --output-on-failure -j "$jobs")
