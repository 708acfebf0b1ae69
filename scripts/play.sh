#!/usr/bin/env bash
# Builds the game if needed and runs it; extra arguments go to the game (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DCORVANTA_BENCH=OFF
exec "$root/build/app/corvanta" "$@"
