#!/usr/bin/env bash
# Starts the game in a window. Without a display it says so and takes one screenshot
# of the play screen headless instead, so there is something to look at.
set -euo pipefail
bin="$1"; shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$(pwd)/build/run-headless.png"
  script="$(mktemp)"
  trap 'rm -f "$script"' EXIT
  printf 'wait 1\nscreenshot %s\n' "$shot" > "$script"
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): the window cannot open here."
  "$bin" --headless "$@" --script "$script"
  echo "The play screen, drawn headless: $shot"
  exit 0
fi
exec "$bin" "$@"
