#!/usr/bin/env bash
# Soak: many headless autoplays, each with its own seed and a fresh data folder, P at a time.
# Counts the runs that exit non-zero (printing the tail of each one's stderr) and records the peak
# resident set (VmHWM) and the peak anonymous memory (RssAnon) of every run, sampled from
# /proc/<pid>/status.
#
#   scripts/soak.sh [-n RUNS] [-j PARALLEL] [-s FIRST_SEED] [-b BINARY] [-i SECONDS]
#                   [-t TIMELINE] [-o RESULTS] [-k KEEP_DIR] [-- EXTRA CORVANTA ARGS...]
#
#   -n RUNS      how many runs (default 100); seeds FIRST_SEED .. FIRST_SEED + RUNS - 1
#   -j PARALLEL  runs at once (default: half the cores, at least 1)
#   -s SEED      first seed (default 1)
#   -b BINARY    the game (default build/app/corvanta)
#   -i SECONDS   memory sampling interval (default 0.05)
#   -t TIMELINE  also write "seconds-since-start seed VmRSS-kB RssAnon-kB" samples here (long soaks:
#                one run with --autoplay-games shows how memory moves over the session)
#   -o RESULTS   keep the per-run table "seed exit VmHWM-kB RssAnon-peak-kB seconds" here
#   -k KEEP_DIR  keep the whole stderr of every failed run here, as seed-N.stderr
#
# Example: 1,000 runs, 30 at a time:      scripts/soak.sh -n 1000 -j 30
#          2,000 games in one process:    scripts/soak.sh -n 1 -j 1 -i 5 -t mem.txt -- --autoplay-games 2000
#          (or an hour of game time:      ... -- --autoplay-games 100000 --seconds 3600)
# Exit status: 0 when every run exited 0, else 1.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

runs=100
jobs=$(( $(nproc) / 2 ))
(( jobs < 1 )) && jobs=1
first=1
bin="$root/build/app/corvanta"
interval=0.05
timeline=""
results=""
keep=""
while getopts "n:j:s:b:i:t:o:k:h" opt; do
    case "$opt" in
        n) runs="$OPTARG" ;;
        j) jobs="$OPTARG" ;;
        s) first="$OPTARG" ;;
        b) bin="$OPTARG" ;;
        i) interval="$OPTARG" ;;
        t) timeline="$OPTARG" ;;
        o) results="$OPTARG" ;;
        k) keep="$OPTARG" ;;
        h) sed -n '2,23p' "$0"; exit 0 ;;
        *) sed -n '2,23p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
extra=("$@")
for n in "$runs" "$jobs" "$first"; do
    if ! [[ "$n" =~ ^[0-9]+$ ]]; then
        echo "soak: -n, -j and -s take whole numbers (got '$n')" >&2
        exit 2
    fi
done
(( jobs < 1 )) && jobs=1
if [[ ! -x "$bin" ]]; then
    echo "soak: no game at $bin (build it first, or pass -b)" >&2
    exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/corvanta-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
table="$work/results"
: >"$table"
[[ -n "$timeline" ]] && : >"$timeline"
start=$EPOCHREALTIME
# Seconds from $1 to now.
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }

# The kB value of one field of a /proc status text ("VmHWM:    123456 kB" -> 123456).
field() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" <<<"$2"; }

run_one() {
    local seed="$1"
    local dir="$work/run-$seed"
    mkdir -p "$dir/data"
    local t0=$EPOCHREALTIME
    "$bin" --headless --autoplay --seed "$seed" --data-dir "$dir/data" "${extra[@]}" \
        >"$dir/stdout" 2>"$dir/stderr" &
    local pid=$!
    local hwm=0 anon=0 status v
    while [[ -r /proc/$pid/status ]]; do
        status="$(cat /proc/"$pid"/status 2>/dev/null)" || break
        # A finished process (a zombie until waited for) has no memory fields left.
        v="$(field VmHWM "$status")"
        [[ -z "$v" ]] && break
        (( v > hwm )) && hwm=$v
        v="$(field RssAnon "$status")"
        [[ -n "$v" ]] && (( v > anon )) && anon=$v
        if [[ -n "$timeline" ]]; then
            local rss
            rss="$(field VmRSS "$status")"
            printf '%s %s %s %s\n' "$(since "$start")" "$seed" "${rss:-0}" "${v:-0}" >>"$timeline"
        fi
        sleep "$interval"
    done
    # (Quietly: a run killed by a signal is reported below with its own stderr.)
    wait "$pid" 2>/dev/null
    local rc=$?
    printf '%s %s %s %s %s\n' "$seed" "$rc" "$hwm" "$anon" "$(since "$t0")" >>"$table"
    if (( rc != 0 )); then
        {
            echo "---- seed $seed exited $rc; first error line and last lines of stderr:"
            grep -a -m1 -E "ERROR: |runtime error|corrupted|Assertion|misuse" "$dir/stderr"
            tail -n 8 "$dir/stderr"
        } >&2
        [[ -n "$keep" ]] && mkdir -p "$keep" && cp "$dir/stderr" "$keep/seed-$seed.stderr"
    fi
    rm -rf "$dir"
}

running=0
for (( seed = first; seed < first + runs; ++seed )); do
    run_one "$seed" &
    running=$(( running + 1 ))
    if (( running >= jobs )); then
        wait -n
        running=$(( running - 1 ))
    fi
done
wait

[[ -n "$results" ]] && cp "$table" "$results"
total=$(wc -l <"$table")
failed=$(awk '$2 != 0' "$table" | wc -l)
elapsed=$(since "$start")
echo "soak: $total runs, $failed exited non-zero ($(printf '%.0f' "$elapsed") s, $jobs at a time, seeds $first..$(( first + runs - 1 )))"
if (( failed > 0 )); then
    awk '$2 != 0 { n[$2]++ } END { for (c in n) printf "soak:   exit %s: %d runs\n", c, n[c] }' "$table"
fi
# Peak figures in MB: the largest over all runs and the median run.
sort -n -k3 "$table" | awk '{ a[NR] = $3 } END { if (NR) printf "soak: peak resident (VmHWM): max %.1f MB, median %.1f MB\n", a[NR] / 1024, a[int((NR + 1) / 2)] / 1024 }'
sort -n -k4 "$table" | awk '{ a[NR] = $4 } END { if (NR) printf "soak: peak anonymous (RssAnon): max %.1f MB, median %.1f MB\n", a[NR] / 1024, a[int((NR + 1) / 2)] / 1024 }'
(( failed == 0 ))
