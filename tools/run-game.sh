#!/usr/bin/env bash
# Starts the game in a window, or headless for a short run when there is no display.
set -u
binary=$1; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$binary" "$@"
fi
picture="$(dirname "$binary")/headless-run.png"
echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the game headless for 15 seconds."
"$binary" --headless --seconds 15 --screenshot "$picture" "$@"
status=$?
if [ $status -eq 0 ]; then
  echo "The headless run finished cleanly; its last frame is in $picture."
  echo "Run 'make run' on a desktop to play in a window."
fi
exit $status
