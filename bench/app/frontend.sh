#!/usr/bin/env bash
# Whole-program figures of the front end:
#   - start to the first frame of the splash scene, in a window (under Xvfb when there is no display);
#   - CPU time per frame with the main menu open, headless (game logic and interface layout) and in
#     a window (with drawing, which under Xvfb is Mesa's software renderer on the CPU), taken as the
#     difference between a run that stays 600 frames more in the menu and one that quits there;
#   - the peak resident memory of a run with the menu open.
# Usage: bench/app/frontend.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
data=$(mktemp -d)
scripts=$(mktemp -d)
trap 'rm -rf "$data" "$scripts"' EXIT
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
game=(--ads never --mute --fixed-dt 0.0166667)

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

firsts=()
for _ in $(seq "$runs"); do
  rm -rf "$data"/*
  line=$("${wrap[@]}" "$build/bikestunt" --frames 1 --mute --data-dir "$data" 2>&1 | grep "First frame presented")
  firsts+=("$(echo "$line" | sed -E 's/.*presented ([0-9.]+) ms.*/\1/')")
done
echo "start to the first splash frame: median $(printf '%s\n' "${firsts[@]}" | median) ms over $runs runs"

# Reaching the menu takes 2 s of splash and about 5 s of loading.
printf 'wait 8\nexpect visible HomePanel\nquit\n' >"$scripts/menu.txt"
printf 'wait 8\nexpect visible HomePanel\nframes 600\nquit\n' >"$scripts/stay.txt"
cpu() {  # user+system seconds of one run
  /usr/bin/time -f '%U %S' -o "$scripts/t" "$@" >/dev/null 2>&1
  awk '{print $1 + $2}' "$scripts/t"
}
per_frame() {  # label, then the command's leading words
  local label=$1; shift
  local samples=()
  for _ in $(seq "$runs"); do
    local base stay
    base=$(cpu "$@" --script "$scripts/menu.txt")
    stay=$(cpu "$@" --script "$scripts/stay.txt")
    samples+=("$(awk -v a="$base" -v b="$stay" 'BEGIN {printf "%.3f", (b - a) * 1000 / 600}')")
  done
  echo "menu frame CPU time, $label: median $(printf '%s\n' "${samples[@]}" | median) ms over $runs runs"
}
per_frame headless "$build/bikestunt" --headless "${game[@]}" --data-dir "$data"
per_frame "in a window" "${wrap[@]}" "$build/bikestunt" "${game[@]}" --data-dir "$data"

/usr/bin/time -f '%M' -o "$scripts/m" "$build/bikestunt" --headless "${game[@]}" --data-dir "$data" \
  --script "$scripts/stay.txt" >/dev/null 2>&1
echo "peak resident memory with the menu open, headless: $(awk '{printf "%.1f", $1 / 1024}' "$scripts/m") MB"
/usr/bin/time -f '%M' -o "$scripts/m" "${wrap[@]}" "$build/bikestunt" "${game[@]}" --data-dir "$data" \
  --script "$scripts/stay.txt" >/dev/null 2>&1
echo "peak resident memory with the menu open, in a window: $(awk '{printf "%.1f", $1 / 1024}' "$scripts/m") MB"
