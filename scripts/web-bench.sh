#!/usr/bin/env bash
# `make web-bench`: frames per second of the browser build during spins in headless
# Chromium, then the longest frames while a cross-promotion picture at the cap
# downloads and decodes (PICTURE_RUNS starts; a measurement, see docs/PERFORMANCE.md
# and docs/RELIABILITY.md; nothing is asserted).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/web-env.sh
source "$ROOT/scripts/web-env.sh"
export NODE_PATH="$VORNIX_WEB_DEPS_CACHE/npm/node_modules"
node "$ROOT/bench/web/spin-fps.cjs" "$ROOT/build/web" "${SPINS:-5}"
node "$ROOT/bench/web/picture-frames.cjs" "$ROOT/build/web" "${PICTURE_RUNS:-5}"
