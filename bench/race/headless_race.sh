#!/usr/bin/env bash
# Whole-program figures of a race of three bicycles (map 0 mission 2, the player's bicycle on the
# autopilot, seeded, a fixed 0.02 s a frame):
#  - headless, nothing drawn: the race run to its end, less a run of one frame (start-up and the
#    level's build), gives the processor time of the race alone, as milliseconds per simulated
#    second and times real time; and the peak resident memory of the run;
#  - in a 1280x720 window (under Xvfb when there is no display): the peak resident memory of
#    WINDOW_SECONDS of the same race (0 skips it).
# On two cores with a two-thread software rasteriser, as the README's figures are measured.
# Usage: bench/race/headless_race.sh [build-dir]
set -euo pipefail
build=${1:-build}
window_seconds=${WINDOW_SECONDS:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then cores=(taskset -c "${BENCH_CORES:-0,1}"); fi
race=(--race 0 2 --autopilot --seed 1 --fixed-dt 0.02)

wrap=()
# One run of the game (inside `wrap`, e.g. Xvfb); its "cpu-seconds peak-kilobytes" go to NAME.figures.
measure() {
    local name=$1
    shift
    LP_NUM_THREADS=2 "${wrap[@]}" /usr/bin/time -f "%U %S %M" -o "$work/$name.time" "${cores[@]}" "$build/bikestunt" \
        "$@" >"$work/$name.log" 2>&1 ||
        { echo "the $name run failed:"; tail -5 "$work/$name.log"; exit 1; }
    awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$work/$name.time" >"$work/$name.figures"
}

measure startup --headless --data-dir "$work/startup" "${race[@]}" --frames 1
measure race --headless --data-dir "$work/race" "${race[@]}" --race-report "$work/race.json"
read -r startup _ <"$work/startup.figures"
read -r whole wholeKb <"$work/race.figures"
simulated=$(awk '/"seconds":/ { gsub(/,/, "", $2); print $2; exit }' "$work/race.json")
load=$(cut -d' ' -f1-3 /proc/loadavg)
awk -v a="$startup" -v b="$whole" -v s="$simulated" -v kb="$wholeKb" -v load="$load" 'BEGIN {
    race = b - a
    printf "Headless race: %.1f s simulated in %.3f s of processor time after a start-up of %.3f s: %.1f ms a simulated second, %.0fx real time; peak memory %.0f MB (load average %s)\n",
        s, race, a, race * 1000 / s, s / race, kb / 1024, load
}'

if [ "$window_seconds" != 0 ]; then
    if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
    measure window --width 1280 --height 720 --no-vsync --data-dir "$work/window" "${race[@]}" --seconds "$window_seconds"
    read -r _ windowKb <"$work/window.figures"
    awk -v kb="$windowKb" -v s="$window_seconds" 'BEGIN { printf "Window race: peak memory %.0f MB over %s s of the race\n", kb / 1024, s }'
fi
