#!/usr/bin/env bash
# Builds every libFuzzer target with clang in build-fuzz and runs each for a short while.
#   FUZZ_SECONDS  time per target (default 20)
#   FUZZ_JOBS     targets run at once (default: the number of cores)
# Corpora grow in build-fuzz/corpus/<target>/, seeded from fuzz/<area>/corpus/ when that exists;
# a crash leaves its input as build-fuzz/crashes/<target>/crash-* and fails the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-20}"
jobs="${FUZZ_JOBS:-$(nproc)}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANTA_FUZZ=ON -DCORVANTA_BENCH=OFF >/dev/null
mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no fuzz_* targets" >&2
  exit 1
fi
ninja -C "$build" "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/fuzz-ubsan.supp}"

run_one() {
  local name="$1" exe corpus crashes seeds=()
  exe="$(find "$build/fuzz" -type f -name "$name" -perm -u+x | head -n 1)"
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  # Seeds live beside the target's sources: fuzz/<area>/corpus/.
  local src
  src="$(grep -l "corvanta_fuzz($name " "$root"/fuzz/*/sources.cmake | head -n 1 || true)"
  if [ -n "$src" ] && [ -d "$(dirname "$src")/corpus" ]; then seeds=("$(dirname "$src")/corpus"); fi
  if "$exe" -max_total_time="$seconds" -timeout=10 -print_final_stats=0 -artifact_prefix="$crashes/" \
      "$corpus" "${seeds[@]}" >"$build/$name.log" 2>&1; then
    echo "fuzz: $name ok ($(grep -c . "$build/$name.log") log lines, corpus $(ls "$corpus" | wc -l))"
  else
    echo "fuzz: $name FAILED, see $build/$name.log and $crashes/" >&2
    tail -n 30 "$build/$name.log" >&2
    return 1
  fi
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
