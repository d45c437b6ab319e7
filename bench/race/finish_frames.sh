#!/usr/bin/env bash
# Whole-program figure: the end of an autopilot race. A headless seeded race gives the game time from
# the player crossing the finish plane to the finish panel (its report's finish.panelTime less the
# player's finishTime); the same race in a 1280x720 window (under Xvfb when there is no display),
# unpaced, gives the mean frame time over 500 frames of riding and over the finish camera's frames
# between the finish plane and the panel, timed from the log lines its scenario script writes. The
# machine's other work shows in the frame times: compare runs made side by side.
# Usage: bench/race/finish_frames.sh [build-dir]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Map 0 mission 2 with seed 1 at 0.02 s a frame, the same race headless and in the window.
race=(--race 0 2 --autopilot --seed 1 --fixed-dt 0.02)

"$build/bikestunt" --headless --data-dir "$work/headless" "${race[@]}" --race-report "$work/race.json" >/dev/null 2>&1
read -r crossed panel < <(awk '/"finishTime":/ && !c { gsub(/,/, "", $2); c = $2 + 0 }
                               /"panelTime":/ { gsub(/,/, "", $2); p = $2 + 0 }
                               END { print c, p }' "$work/race.json")
awk -v c="$crossed" -v p="$panel" 'BEGIN { printf "finish plane to finish panel: %.2f s of game time\n", p - c }'
# The report counts from the first frame: 500 frames of riding that end 100 before the finish
# plane, and the finish camera's frames from 10 after it to 5 before the panel.
finish=$(awk -v c="$crossed" 'BEGIN { printf "%d", c / 0.02 }')
shown=$(awk -v p="$panel" 'BEGIN { printf "%d", p / 0.02 }')
camera=$((shown - finish - 15))
cat >"$work/timing.txt" <<SCRIPT
frames $((finish - 600))
log "phase race"
frames 500
log "phase end"
frames 110
log "phase finish"
frames $camera
log "phase end"
SCRIPT
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1280x720x24"); fi
"${wrap[@]}" "$build/bikestunt" --data-dir "$work/window" "${race[@]}" --fps-limit 0 --no-vsync --width 1280 \
  --height 720 --mute --script "$work/timing.txt" 2>&1 |
  while IFS= read -r line; do echo "$(date +%s.%N) $line"; done |
  awk -v camera="$camera" '/phase race/ { at = $1; frames = 500; name = "riding" }
       /phase finish/ { at = $1; frames = camera; name = "finish camera" }
       /phase end/ { printf "%-13s %6.1f ms a frame over %d frames\n", name, ($1 - at) * 1000 / frames, frames }'
