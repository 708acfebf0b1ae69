#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DCORVANTA_WERROR=ON -DCORVANTA_BENCH=ON
cd "$root/build"
status=0
ctest --output-on-failure -j "$(nproc)" --timeout 300 || status=$?
if [[ $status -ne 0 ]]; then
    bash "$root/scripts/ctest-failures.sh" "$root/build"
fi
exit $status
