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

# The pictures, fonts, sounds and settings, made by the desktop tools.
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target vornix_assets

emcmake cmake -S "$ROOT" -B "$ROOT/build/web-build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  -DVORNIX_WARNINGS_AS_ERRORS=ON \
  -DVORNIX_WEB_DEPS="$VORNIX_WEB_DEPS_CACHE/prefix" -DVORNIX_WEB_RESOURCES="$ROOT/build/release/resources" \
  -DVORNIX_WEB_OUTPUT="$ROOT/build/web" >/dev/null
cmake --build "$ROOT/build/web-build" -j "$JOBS" --target vornix_web_page
echo "web build: $ROOT/build/web/index.html (serve the folder, e.g. python3 -m http.server -d build/web)"
