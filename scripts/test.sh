#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DCORVANTA_WERROR=ON -DCORVANTA_BENCH=ON
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
