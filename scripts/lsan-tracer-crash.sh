#!/usr/bin/env bash
# Says (exit 0) whether a failed sanitizer run failed only through LeakSanitizer's tracer crashing
# at exit: every failing test printed gtest's "[  PASSED  ]" line, there is at least one report,
# and every report is that crash and nothing else. Exit 1 otherwise.
# Usage: lsan-tracer-crash.sh BUILD_DIR REPORTS_DIR
set -uo pipefail
build="$1"
reports="$2"
log="$build/Testing/Temporary/LastTest.log"
failed="$build/Testing/Temporary/LastTestsFailed.log"
[[ -f "$log" && -f "$failed" && -d "$reports" ]] || exit 1
while IFS= read -r line; do
    name="${line#*:}"
    passed=$(awk -v want="$name" '
        /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); cur = ($0 == want); next }
        cur && /^<end of output>/ { cur = 0 }
        cur && /^\[  PASSED  \] / { n++ }
        END { print n + 0 }
    ' "$log")
    [[ "$passed" -ge 1 ]] || exit 1
done < "$failed"
shopt -s nullglob
files=("$reports"/*)
[[ ${#files[@]} -ge 1 ]] || exit 1
for f in "${files[@]}"; do
    grep -q "LeakSanitizer has encountered a fatal error" "$f" || exit 1
    grep -q "Tracer caught signal" "$f" || exit 1
    # A real finding in the same report (an ASan error, a leak, undefined behaviour) is never excused.
    grep -qE "ERROR: AddressSanitizer|ERROR: LeakSanitizer: detected|runtime error:" "$f" && exit 1
done
exit 0
