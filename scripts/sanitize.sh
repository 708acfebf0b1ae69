#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer + UndefinedBehaviorSanitizer and runs the
# unit tests under them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
BUILD_TYPE=Debug "$root/scripts/build.sh" "$root/build-asan" -DCORVANTA_SANITIZE=ON -DCORVANTA_BENCH=OFF -DCORVANTA_WERROR=ON
cd "$root/build-asan"
# Every report also goes to a file of its own, repeated at the end of a failed run.
reports="$root/build-asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# intercept_tls_get_addr=0: the leak checker otherwise tracks the thread-local blocks of libraries
# loaded at run time (the GL driver's) and, under ctest, read a stale range of them at exit and
# crashed its own tracer ("Tracer caught signal 11", "DTLS ... at 0x1dca-0x1800002ecc" with
# log_threads), failing a test that had passed, every time.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$reports/asan:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
# The GL driver's shader cache is shared by every process of the user and written by a thread of
# its own; sanitised processes keep to themselves.
export MESA_SHADER_CACHE_DISABLE=true
status=0
ctest --output-on-failure -j "$(nproc)" --timeout 600 -LE integration || status=$?
if [[ $status -ne 0 ]]; then
    bash "$root/scripts/ctest-failures.sh" "$root/build-asan" "$reports"
    # Should LeakSanitizer's own stop-the-world tracer still crash at a process's exit ("Tracer
    # caught signal 11 ... LeakSanitizer has encountered a fatal error"), after the test has passed
    # and before any leak is looked at, that is a fault of the sanitizer runtime. Only when
    # that is all that went wrong (every failing test printed its gtest PASSED line, and every report
    # is that crash) are the failing tests run once more; anything else fails as it stands.
    if bash "$root/scripts/lsan-tracer-crash.sh" "$root/build-asan" "$reports"; then
        echo "sanitize: only LeakSanitizer's tracer crashed; running the failing tests once more"
        rm -rf "$reports" && mkdir -p "$reports"
        status=0
        ctest --output-on-failure --timeout 600 -LE integration --rerun-failed || status=$?
        [[ $status -ne 0 ]] && bash "$root/scripts/ctest-failures.sh" "$root/build-asan" "$reports"
    fi
fi
exit $status
