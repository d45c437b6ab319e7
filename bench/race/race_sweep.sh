#!/usr/bin/env bash
# Whole-program figure: an autopilot race on every mission of every map, headless and seeded, each
# in a fresh save. Prints a line per race (the player's place and race time, whether each rider
# finished and how often it was put back on the track, the wall-clock time of the run) and a total.
# Usage: bench/race/race_sweep.sh [build-dir] [bicycle] [seed]
set -euo pipefail
build=${1:-build}
bicycle=${2:-}
seed=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
riders=0 finished=0 putBacks=0 races=0 slowest=0
for map in 0 1 2; do
  for mission in 0 1 2 3 4 5 6 7; do
    report="$work/race-$map-$mission.json"
    args=(--headless --seed "$seed" --fixed-dt 0.02 --data-dir "$work/data-$map-$mission" --race "$map" "$mission"
          --autopilot --race-report "$report")
    [ -n "$bicycle" ] && args+=(--bicycle "$bicycle")
    start=$(date +%s%N)
    "$build/bikestunt" "${args[@]}" >/dev/null 2>&1 || { echo "map $map mission $mission: the run failed"; exit 1; }
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    (( ms > slowest )) && slowest=$ms
    # The report has one field a line; the riders come in the order Player, AI1, AI2.
    line=$(awk -v ms="$ms" -v map="$map" -v mission="$mission" '
      /"place":/ { place = $2 + 0 }
      /"time":/ && !t { t = $2 + 0 }
      /"seconds":/ { seconds = $2 + 0 }
      /"name":/ { gsub(/[",]/, "", $2); name[++n] = $2 }
      /"finished":/ && n > 0 { gsub(/,/, "", $2); done[n] = $2 }
      /"respawns": [0-9]/ { gsub(/,/, "", $2); back[n] = $2 }
      END {
        printf "map %d mission %d  place %d  race time %6.1f s of %6.1f s simulated  in %5d ms", map, mission, place, t, seconds, ms
        for (i = 1; i <= n; i++) printf "  %s %s%s", name[i], (done[i] == "true" ? "finished" : "NOT FINISHED"), ((back[i] + 0) > 0 ? " (put back " back[i] ")" : "")
        f = 0; b = 0
        for (i = 1; i <= n; i++) { if (done[i] == "true") f++; b += back[i] }
        printf "|%d|%d|%d\n", n, f, b
      }' "$report")
    echo "${line%%|*}"
    IFS='|' read -r _ n f b <<<"$line"
    riders=$((riders + n)) finished=$((finished + f)) putBacks=$((putBacks + b)) races=$((races + 1))
  done
done
echo "$races races: $finished of $riders riders finished, $putBacks put-backs in all; slowest run $slowest ms"
