#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer + UndefinedBehaviorSanitizer and runs the
# unit tests under them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
BUILD_TYPE=Debug "$root/scripts/build.sh" "$root/build-asan" -DCORVANTA_SANITIZE=ON -DCORVANTA_BENCH=OFF -DCORVANTA_WERROR=ON
cd "$root/build-asan"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j "$(nproc)" --timeout 600 -LE integration
