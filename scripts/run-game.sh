#!/usr/bin/env bash
# Starts the game in a window, or explains why it cannot when there is no display.
set -euo pipefail
bin="$1"; shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): the window cannot open here."
  echo "Running a short headless session instead; try: $bin --headless --script FILE"
  exec "$bin" --headless "$@"
fi
exec "$bin" "$@"
