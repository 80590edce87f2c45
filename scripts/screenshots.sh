#!/usr/bin/env bash
# Writes docs/screenshots: every screen of the game on four devices, taken headless,
# scaled to 540 pixels wide and quantised. Only the README's pictures are kept in the
# repository (see .gitignore); the rest are for looking at.
#   scripts/screenshots.sh BINARY OUTDIR [SCREEN...]   (all screens without names)
set -euo pipefail
bin="$1"; out="$2"; shift 2
mkdir -p "$out"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
echo '{"ads": {"consent": {"region": "EEA"}}}' >"$work/eea.json"
echo '{"comfort": {"realityCheckMinutes": 1}}' >"$work/reality.json"

spin='click GameView/BG/Button Box/Spin Button
wait 4'
settings='click GameView/BG/Setting
wait 1'
free='click GameView/BG/Button Box/Free Credits  Button
wait 1.2'
video="$free
click CoverView/FreeView/Popup/RewardAdButton"
info='key I
wait 1'
page='click CoverView/InfoScreen/Popup/Page
wait 0.5'
review="$spin"
for _ in $(seq 2 39); do review+=$'\n'"$spin"; done

# Seed 6 wins on the first spin; its result word pops in at about 3.45 s. Seed 6 shows
# the review prompt after 39 spins; seed 8 offers the free-credits alarm on closing
# the panel when notifications are not allowed.
declare -A screens=(
  [play]="wait 1"
  [paytable]="click GameView/BG/UpDown
wait 0.5"
  [win]="click GameView/BG/Button Box/Spin Button
wait 3.45"
  [result]="click GameView/BG/Button Box/Spin Button
wait 3.75"
  [settings]="$settings"
  [free-credits]="$free"
  [info]="$info"
  [info-odds]="$info
$page"
  [info-streaks]="$info
$page
$page"
  [statistics]="$spin
$spin
key S
wait 1"
  [history]="$spin
$spin
$spin
key H
wait 1"
  [keys]="key F1
wait 0.5"
  [sign-in]="click GameView/BG/Button Box/Leaderboard Button
wait 1"
  [leaderboard]="$spin
click GameView/BG/Button Box/Leaderboard Button
wait 1
click SignInView/Popup/Sign In
wait 1.5"
  [achievements]="$spin
$settings
click CoverView/InfoView/Popup/AcievementButton
wait 1
click SignInView/Popup/Sign In
wait 1.5"
  [permission]="wait 1"
  [consent]="wait 1"
  [reality-check]="wait 61"
  [quit]="key Escape
wait 0.5"
  [review]="$review
wait 0.5"
  [alarm]="$free
click CoverView/FreeView/Close
wait 1"
  [reward]="$video
wait 15.3
click AdView/Close
wait 0.6"
  [interstitial]="$settings
click CoverView/InfoView/Popup/Close
wait 1"
  [interstitial-close]="$settings
click CoverView/InfoView/Popup/Close
wait 5.3"
  [video]="$video
wait 5.2"
  [video-question]="$video
wait 8
click AdView/Close
wait 0.3"
  [no-ads]="wait 1"
)
declare -A options=(
  [permission]="--notification-permission ask"
  [consent]="--settings $work/eea.json"
  [reality-check]="--settings $work/reality.json"
  [alarm]="--ads none --notification-permission denied"
  [no-ads]="--ads none"
)
declare -A seeds=([alarm]=8)
names=("$@")
[ ${#names[@]} -gt 0 ] || names=("${!screens[@]}")
for screen in "${names[@]}"; do
  [ -n "${screens[$screen]:-}" ] || { echo "screenshots: no screen '$screen'" >&2; exit 2; }
  for device in 1080x1920@480 1080x2400@420 1440x3200@560 1536x2048@320; do
    name="${device%@*}-$screen"
    rm -rf "$work/data"
    # The first six screens start at once, as they always have; the others once the
    # banner is in.
    case "$screen" in play | paytable | win | result | settings | free-credits) start="" ;; *) start=$'wait 1.2\n' ;; esac
    printf 'frames 2\n%s%s\nscreenshot %s\n' "$start" "${screens[$screen]}" "$work/$name.png" >"$work/script.txt"
    # shellcheck disable=SC2086
    "$bin" --headless --device "$device" --seed "${seeds[$screen]:-6}" --now 2026-12-23T10:00:00Z --locale en_US \
      --data-dir "$work/data" ${options[$screen]:-} --script "$work/script.txt" 2>"$work/errors" ||
      { echo "screenshots: $name failed:" >&2; cat "$work/errors" >&2; exit 1; }
    # Pillow scales with a Lanczos filter; pngquant keeps 256 colours at high quality.
    /usr/bin/python3 - "$work/$name.png" "$work/$name-540.png" <<'PY'
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert("RGB")
height = round(picture.height * 540 / picture.width)
picture.resize((540, height), Image.LANCZOS).save(sys.argv[2])
PY
    # pngquant leaves a picture it cannot keep at that quality as it is (exit 99).
    pngquant --force --quality 70-95 --speed 1 --strip --output "$out/$name.png" "$work/$name-540.png" ||
      cp "$work/$name-540.png" "$out/$name.png"
    echo "$out/$name.png"
  done
done
