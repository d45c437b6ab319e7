#!/usr/bin/env bash
# Whole-program figure: the --benchmark race (autopilot, three bicycles, riders, HUD and sound,
# unpaced) at 1280x720 in a window (under Xvfb when there is no display), on two cores with a
# two-thread software rasteriser, as the README's figures are measured.
# Usage: bench/app/race.sh [build-dir] [seconds] [report.json] [more options, e.g. --render-scale 0.5]
set -euo pipefail
build=${1:-build}
seconds=${2:-30}
report=${3:-}
shift $(($# > 3 ? 3 : $#))
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
cores=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then cores=(taskset -c 0,1); fi
args=(--benchmark "$seconds" --width 1280 --height 720 --data-dir "$data")
if [ -n "$report" ]; then args+=(--benchmark-report "$report"); fi
args+=("$@")
LP_NUM_THREADS=2 "${wrap[@]}" "${cores[@]}" "$build/bikestunt" "${args[@]}" 2>&1 | grep -E "^Benchmark:|Window open|bikestunt:"
