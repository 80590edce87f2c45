#!/usr/bin/env bash
# `make web`: the game for a web browser in build/web/ (vornix.js, vornix.wasm,
# vornix.data with the resources, index.html). Installs what it needs, builds the
# libraries once into the library cache (VORNIX_WEB_DEPS_CACHE, see web-env.sh),
# takes the resources from the release tree's asset pipeline, then compiles the game
# with Debian's emscripten.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
# Others share the machine: at most six jobs.
JOBS=${JOBS:-6}
if [ "$JOBS" -gt 6 ]; then JOBS=6; fi
export JOBS

# shellcheck source=scripts/web-env.sh
source "$ROOT/scripts/web-env.sh"
./scripts/install-web-deps.sh
./scripts/build-web-deps.sh "$VORNIX_WEB_DEPS_CACHE"

# The pictures, fonts, sounds and settings, made by the desktop tools at the scale
# a browser needs (its canvas is at most about 1440 pixels tall: 1.5 pixels per
# design unit, the moving wheel's frames in the same proportion to the desktop's),
# then made small for the download.
cmake -S "$ROOT" -B "$ROOT/build/web-assets" -DCMAKE_BUILD_TYPE=Release -DVORNIX_BUILD_TESTS=OFF \
  -DVORNIX_PICTURE_ZOOM=1.5 -DVORNIX_TURN_ZOOM=0.625 >/dev/null
cmake --build "$ROOT/build/web-assets" -j "$JOBS" --target vornix_assets
./scripts/web-resources.sh "$ROOT/build/web-assets/resources" "$ROOT/build/web-resources" \
  "$ROOT/build/web-later/vornix-later.data"

emcmake cmake -S "$ROOT" -B "$ROOT/build/web-build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  -DVORNIX_WARNINGS_AS_ERRORS=ON \
  -DVORNIX_WEB_DEPS="$VORNIX_WEB_DEPS_CACHE/prefix" -DVORNIX_WEB_RESOURCES="$ROOT/build/web-resources" \
  -DVORNIX_WEB_LATER="$ROOT/build/web-later/vornix-later.data" \
  -DVORNIX_WEB_OUTPUT="$ROOT/build/web" >/dev/null
cmake --build "$ROOT/build/web-build" -j "$JOBS" --target vornix_web_page
# A compressed copy beside each file, for servers that send one where the browser
# takes it (README).
for file in "$ROOT"/build/web/*.{html,js,json,webmanifest,wasm,data}; do
  gzip -9 -n -k -f "$file"
  brotli -q 11 -k -f "$file"
  # Both tools give the copy the file's time (brotli to the second): a copy is as new
  # as the build that wrote it.
  touch "$file.gz" "$file.br"
done
echo "web build: $ROOT/build/web/index.html (serve the folder, e.g. python3 -m http.server -d build/web)"
