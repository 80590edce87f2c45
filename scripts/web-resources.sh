#!/usr/bin/env bash
# Makes the browser's resources small for the download: every picture as WebP or as
# an optimised PNG, whichever file is smaller (WebP at quality 80 with its alpha
# channel kept exact, PNG losslessly re-packed), the sounds as Ogg Vorbis, and the
# text fonts cut down to the characters the game can show; then what the first
# frame does not draw moves into the package LATER, which the page fetches once that
# frame is drawn.
# Usage: web-resources.sh SOURCE-RESOURCES OUT LATER
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SOURCE=${1:?resources folder}
OUT=${2:?output folder}
LATER=${3:?package of the later files}
JOBS=${JOBS:-6}

rm -rf "$OUT"
cp -a "$SOURCE" "$OUT"

smaller_picture() {  # smaller_picture FILE.png: leaves FILE.webp or FILE.png, whichever is smaller
  local png=$1 webp=${1%.png}.webp
  cwebp -quiet -q 80 -alpha_q 100 -m 6 "$png" -o "$webp"
  optipng -quiet -o2 "$png"
  if [ "$(stat -c %s "$webp")" -lt "$(stat -c %s "$png")" ]; then rm "$png"; else rm "$webp"; fi
}
export -f smaller_picture
find "$OUT/Images" -name '*.png' -print0 | xargs -0 -n 1 -P "$JOBS" bash -c 'smaller_picture "$0"'

for font in "$OUT"/Fonts/Rambla-*.ttf; do
  /usr/bin/python3 "$ROOT/tools/fonts/subset_for_web.py" "$font" "$font.small" \
    "$ROOT/app" "$ROOT/game" "$ROOT/screens" "$ROOT/reels" "$ROOT/ads" "$ROOT/services" "$ROOT/platform" \
    "$ROOT/assets"
  mv "$font.small" "$font"
done
# The sounds as Ogg Vorbis (the web's SDL_mixer decodes it with stb_vorbis), about a
# sixth of the WAV on the wire; the desktop keeps its WAV files.
for sound in "$OUT"/Sounds/*.wav; do
  oggenc -Q -q 4 -o "${sound%.wav}.ogg" "$sound"
  rm "$sound"
done

# The first frame is the play screen: its pictures and the fonts. The win words, the
# pay table (shown on a press), the house ads, the achievement icons, the dialogs'
# pictures and the sounds (a page plays nothing before the first touch) come later.
mkdir -p "$(dirname "$LATER")"
/usr/bin/python3 "$ROOT/tools/web/pack_later.py" "$OUT" "$LATER" 'Images/txt_*' 'Images/paytable.*' \
  'Images/house_*' 'Images/achievement_*' 'Images/app_icon.*' 'Images/popup_empty.*' 'Sounds/*'
echo "web resources: $(du -sb "$OUT" | cut -f1) bytes in $OUT ($(find "$OUT/Images" -name '*.webp' | wc -l) WebP," \
  "$(find "$OUT/Images" -name '*.png' | wc -l) PNG pictures)"
