#!/usr/bin/env bash
# screenshot-vs-plain.sh [BUILD_DIR [RUNS]]: a headless start with one screenshot
# against the plain SDL program drawing the same first frame's pictures and writing
# the PNG at the same zlib level (default: build/bench, 10 runs of each).
set -euo pipefail
build=${1:-build/bench}
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 1\nscreenshot %s/game.png\n' "$work" >"$work/shot.txt"
"$build/bench/plain_draws" "$work/draws.txt"
"$here/paired-runs.sh" "$runs" \
  "$build/app/vornix --headless --data-dir $work/data --now 2026-12-31T10:00:00Z --seed 1 --script $work/shot.txt" \
  "$build/bench/plain_screenshot $work/draws.txt 1080 1920 $work/plain.png"
ls -l "$work/game.png" "$work/plain.png" | awk '{ print $9 ": " $5 " bytes" }'
