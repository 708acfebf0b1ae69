#!/usr/bin/env bash
# Repeats, at the end of a failed suite run, what the failing tests printed and every sanitizer
# report the run left, so the tail of a long CI log still says why it failed.
# Usage: ctest-failures.sh BUILD_DIR [REPORTS_DIR]
set -uo pipefail
build="$1"
reports="${2:-}"
log="$build/Testing/Temporary/LastTest.log"
failed="$build/Testing/Temporary/LastTestsFailed.log"
echo "==== the failing tests again ===="
if [[ -f "$failed" && -f "$log" ]]; then
    # LastTestsFailed.log holds "number:name" lines; LastTest.log holds each test's output between
    # its "N/M Test: name" header and "<end of output>".
    while IFS= read -r line; do
        name="${line#*:}"
        echo "---- $name"
        awk -v want="$name" '
            /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); cur = ($0 == want); next }
            cur && /^<end of output>/ { cur = 0 }
            cur { print }
        ' "$log" | tail -n 60
    done < "$failed"
else
    echo "(no record of the failing tests in $build/Testing/Temporary)"
fi
if [[ -n "$reports" && -d "$reports" ]]; then
    shopt -s nullglob
    files=("$reports"/*)
    echo "==== sanitizer reports: ${#files[@]} ===="
    for f in "${files[@]}"; do
        echo "---- $f"
        head -n 80 "$f"
    done
fi
