#!/usr/bin/env bash
# Whole-program figure: time from start to the first frame presented in a window (under Xvfb when
# there is no display), showing the render showcase. Prints each run and the median.
# Usage: bench/app/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
times=()
for _ in $(seq "$runs"); do
  line=$("${wrap[@]}" "$build/bikestunt" --scene-test render --frames 1 --mute --data-dir "$data" 2>&1 | grep "First frame presented")
  ms=$(echo "$line" | sed -E 's/.*presented ([0-9.]+) ms.*/\1/')
  times+=("$ms")
  echo "run: $ms ms"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print "median start to first frame: " a[int((NR+1)/2)] " ms over " NR " runs"}'
