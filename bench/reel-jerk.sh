#!/usr/bin/env bash
# reel-jerk.sh [BUILD_DIR]: the first reel of machine 0 through the first second of a
# spin, from 60 headless screenshots at 1080x1920@480 (seed 7, a frame of 1/60 s
# before each), measured by reel_jerk on a strip of the reel's column.
set -euo pipefail
build=${1:-build/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "frames 1"
  echo "click GameView/BG/Button Box/Spin Button"
  for i in $(seq -w 0 59); do
    echo "frames 1"
    echo "screenshot $work/shot$i.png"
  done
} >"$work/series.txt"
"$build/app/vornix" --headless --device 1080x1920@480 --seed 7 --data-dir "$work/data" --script "$work/series.txt"
"$build/bench/reel_jerk" 80 1100 150 1310 "$work"/shot*.png
