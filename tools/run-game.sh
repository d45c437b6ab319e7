#!/usr/bin/env bash
# Starts the game in a window, or headless for a short run when there is no display.
set -u
binary=$1; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$binary" "$@"
fi
echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the game headless for 10 seconds."
"$binary" --headless --seconds 10 "$@"
status=$?
if [ $status -eq 0 ]; then
  echo "The headless run finished cleanly. Run 'make run' on a desktop to play in a window."
fi
exit $status
