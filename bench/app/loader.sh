#!/usr/bin/env bash
# Whole-program figures of the loader, from the splash through the menu into a race:
#   - the longest frame of each loading panel's count (the splash's, into the menu, and the
#     menu's, into the race), as the loader logs it;
#   - what opening the menu and the race costs once the count is over: from the loader's request
#     to the end of the new scene's first frame, as logged;
#   - the longest frame of the splash scene (whose frames draw the menu's environment pictures) and
#     of the menu, after their first frames, as logged when each scene ends;
# headless (game logic only, frames not drawn) and in a window (under Xvfb when there is no display,
# where drawing is Mesa's software renderer on the CPU). Medians over the runs; the load average
# is printed too, since on a shared machine it moves every figure.
# Usage: bench/app/loader.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
data=$(mktemp -d)
scripts=$(mktemp -d)
trap 'rm -rf "$data" "$scripts"' EXIT
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1280x720x24"); fi

# The menu after 2 s of splash and 5 s of count; the first mission, played; the race's count.
cat >"$scripts/play.txt" <<'SCRIPT'
wait 8
expect visible HomePanel
click DailyMissionsButton
frames 2
key tap Escape
frames 2
click StartButton
frames 2
click GaragePanelContinue
frames 2
click Mission_0_0
frames 2
click PlayButton
wait 6
expect log "Scene 2 opened"
quit
SCRIPT

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
figures() {  # label, then the command's leading words
  local label=$1; shift
  local splash=() menu=() open1=() open2=() scene0=() scene1=()
  for _ in $(seq "$runs"); do
    rm -rf "${data:?}"/*
    local log
    log=$("$@" --ads never --mute --data-dir "$data" --script "$scripts/play.txt" 2>&1)
    mapfile -t longest < <(echo "$log" | sed -nE 's/.*Loading panel: [0-9]+ frames, the longest ([0-9.]+) ms.*/\1/p')
    splash+=("${longest[0]}")
    menu+=("${longest[1]}")
    open1+=("$(echo "$log" | sed -nE 's/.*Scene 1 opened in ([0-9.]+) ms.*/\1/p')")
    scene0+=("$(echo "$log" | sed -nE 's/.*Scene 0 frames: [0-9]+, the longest ([0-9.]+) ms.*/\1/p')")
    scene1+=("$(echo "$log" | sed -nE 's/.*Scene 1 frames: [0-9]+, the longest ([0-9.]+) ms.*/\1/p')")
    open2+=("$(echo "$log" | sed -nE 's/.*Scene 2 opened in ([0-9.]+) ms.*/\1/p')")
  done
  echo "$label: longest loading-panel frame into the menu: median $(printf '%s\n' "${splash[@]}" | median) ms"
  echo "$label: longest loading-panel frame into the race: median $(printf '%s\n' "${menu[@]}" | median) ms"
  echo "$label: longest splash frame: median $(printf '%s\n' "${scene0[@]}" | median) ms"
  echo "$label: longest menu frame: median $(printf '%s\n' "${scene1[@]}" | median) ms"
  echo "$label: menu opened after the count: median $(printf '%s\n' "${open1[@]}" | median) ms"
  echo "$label: race opened after the count: median $(printf '%s\n' "${open2[@]}" | median) ms"
}
figures headless "$build/bikestunt" --headless --fixed-dt 0.0166667
figures "in a window" "${wrap[@]}" "$build/bikestunt"
echo "over $runs runs each (load average $(cut -d' ' -f1-3 /proc/loadavg))"
