#!/usr/bin/env bash
# Builds the game if needed and runs it; extra arguments go to the game (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# Reuse the test build when there is one; a first build for play skips the benchmarks.
extra=()
[ -f "$root/build/CMakeCache.txt" ] || extra=(-DCORVANTA_BENCH=OFF)
"$root/scripts/build.sh" "$root/build" "${extra[@]}"
exec "$root/build/app/corvanta" "$@"
