#!/usr/bin/env bash
# Whole-program figure that a busy machine disturbs less than frame times: the processor time one
# frame of the --benchmark race costs (all threads: the game's and the software rasteriser's), at
# 1280x720 in a window (under Xvfb when there is no display) on two cores with a two-thread
# rasteriser. Two runs of different length are taken, so start-up and the level's build cancel out.
# Usage: bench/app/race_cpu.sh [build-dir] [more options, e.g. --quality 5]
set -euo pipefail
build=${1:-build}
shift $(($# > 0 ? 1 : 0))
short=${SHORT_FRAMES:-40}
long=${LONG_FRAMES:-240}
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
cores=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then cores=(taskset -c "${BENCH_CORES:-0,1}"); fi
cpu_of() {
    local data times
    data=$(mktemp -d)
    times=$(mktemp)
    LP_NUM_THREADS=2 "${wrap[@]}" "${cores[@]}" /usr/bin/time -f "%U %S" -o "$times" "$build/bikestunt" \
        --benchmark --frames "$1" --width 1280 --height 720 --data-dir "$data" "${@:2}" >/dev/null 2>&1
    awk '{ print $1 + $2 }' "$times"
    rm -rf "$data" "$times"
}
a=$(cpu_of "$short" "$@")
b=$(cpu_of "$long" "$@")
awk -v a="$a" -v b="$b" -v n=$((long - short)) -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "Processor time a frame: %.1f ms (%d frames, load average %s)\n", (b - a) * 1000 / n, n, load }'
