#!/usr/bin/env bash
# `make web-bench`: frames per second of the browser build during spins in headless
# Chromium (a measurement, see docs/PERFORMANCE.md; nothing is asserted).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/web-env.sh
source "$ROOT/scripts/web-env.sh"
NODE_PATH="$VORNIX_WEB_DEPS_CACHE/npm/node_modules" node "$ROOT/bench/web/spin-fps.cjs" "$ROOT/build/web" "${SPINS:-5}"
