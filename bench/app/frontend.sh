#!/usr/bin/env bash
# Whole-program figures of the front end:
#   - start to the first frame of the splash scene, in a window (under Xvfb when there is no display);
#   - CPU time per frame with the main menu open, headless (game logic and interface layout) and in
#     a window (with drawing, which under Xvfb is Mesa's software renderer on the CPU), taken as the
#     difference between a run that stays N frames more in the menu and one that quits there;
#   - the resident memory while the menu is open (read from /proc a few seconds after it opened),
#     and the peak of the whole run (which includes drawing the environment pictures).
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
stay() { printf 'wait 8\nexpect visible HomePanel\nframes %d\nquit\n' "$1" >"$scripts/stay.txt"; }
cpu() {  # user+system seconds of one run
  /usr/bin/time -f '%U %S' -o "$scripts/t" "$@" >/dev/null 2>&1
  awk '{print $1 + $2}' "$scripts/t"
}
per_frame() {  # label, frames to stay, then the command's leading words
  local label=$1 frames=$2; shift 2
  stay "$frames"
  local samples=()
  for _ in $(seq "$runs"); do
    local base stay
    base=$(cpu "$@" --script "$scripts/menu.txt")
    stay=$(cpu "$@" --script "$scripts/stay.txt")
    samples+=("$(awk -v a="$base" -v b="$stay" -v n="$frames" 'BEGIN {printf "%.3f", (b - a) * 1000 / n}')")
  done
  echo "menu frame CPU time, $label: median $(printf '%s\n' "${samples[@]}" | median) ms over $runs runs"
}
per_frame headless 20000 "$build/bikestunt" --headless "${game[@]}" --data-dir "$data"
per_frame "in a window" 600 "${wrap[@]}" "$build/bikestunt" "${game[@]}" --data-dir "$data"

# Paced at 60 frames a second, so the menu is open from about 8 s in; its memory is read at 11 s.
printf 'wait 8\nexpect visible HomePanel\nwait 5\nquit\n' >"$scripts/open.txt"
resident() {  # label, then the command
  local label=$1; shift
  "$@" --script "$scripts/open.txt" >/dev/null 2>&1 &
  local runner=$!
  sleep 11
  local pid
  pid=$(pgrep -n -f "bikestunt.*$scripts/open.txt" || true)
  if [ -n "$pid" ]; then
    echo "resident memory with the menu open, $label: $(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status") MB"
  fi
  wait "$runner" || true
}
resident headless "$build/bikestunt" --headless --ads never --mute --data-dir "$data"
resident "in a window" "${wrap[@]}" "$build/bikestunt" --ads never --mute --data-dir "$data"

/usr/bin/time -f '%M' -o "$scripts/m" "$build/bikestunt" --headless "${game[@]}" --data-dir "$data" \
  --script "$scripts/stay.txt" >/dev/null 2>&1
echo "peak resident memory of a run to the menu, headless: $(awk '{printf "%.1f", $1 / 1024}' "$scripts/m") MB"
