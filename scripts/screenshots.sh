#!/usr/bin/env bash
# Writes docs/screenshots: six screens of the game on four devices, taken headless,
# scaled to 540 pixels wide and quantised. Only the README's pictures are kept in the
# repository (see .gitignore); the rest are for looking at.
#   scripts/screenshots.sh BINARY OUTDIR
set -euo pipefail
bin="$1"; out="$2"
mkdir -p "$out"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Seed 6 wins on the first spin; its result word pops in at about 3.45 s.
declare -A screens=(
  [play]="wait 1"
  [paytable]="click GameView/BG/UpDown
wait 0.5"
  [win]="click GameView/BG/Button Box/Spin Button
wait 3.45"
  [result]="click GameView/BG/Button Box/Spin Button
wait 3.75"
  [settings]="click GameView/BG/Setting
wait 1"
  [free-credits]="click GameView/BG/Button Box/Free Credits  Button
wait 1"
)
for device in 1080x1920@480 1080x2400@420 1440x3200@560 1536x2048@320; do
  for screen in "${!screens[@]}"; do
    name="${device%@*}-$screen"
    rm -rf "$work/data"
    printf 'frames 2\n%s\nscreenshot %s\n' "${screens[$screen]}" "$work/$name.png" >"$work/script.txt"
    "$bin" --headless --device "$device" --seed 6 --now 2026-12-23T10:00:00Z --locale en_US \
      --data-dir "$work/data" --script "$work/script.txt" 2>/dev/null
    # Pillow scales with a Lanczos filter; pngquant keeps 256 colours at high quality.
    /usr/bin/python3 - "$work/$name.png" "$work/$name-540.png" <<'PY'
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert("RGB")
height = round(picture.height * 540 / picture.width)
picture.resize((540, height), Image.LANCZOS).save(sys.argv[2])
PY
    pngquant --force --quality 70-95 --speed 1 --strip --output "$out/$name.png" "$work/$name-540.png"
    echo "$out/$name.png"
  done
done
