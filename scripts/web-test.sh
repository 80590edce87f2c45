#!/usr/bin/env bash
# `make web-test`: the browser build (build/web) in Debian's headless Chromium through
# puppeteer-core, the browser's culture against ICU's, and the browser's HTTP client. Screenshots land in
# build/web-test/.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-6}
if [ "$JOBS" -gt 6 ]; then JOBS=6; fi
# shellcheck source=scripts/web-env.sh
source "$ROOT/scripts/web-env.sh"

# The culture probe on both sides: with ICU (the release tree) and for the browser.
PROBE=$ROOT/build/web-test/probe
mkdir -p "$PROBE"
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target vornix-culture-probe >/dev/null
cmake --build "$ROOT/build/web-build" -j "$JOBS" --target vornix-culture-probe vornix-http-probe >/dev/null
"$ROOT/build/release/tools/cultureprobe/vornix-culture-probe" >"$PROBE/icu.txt"
cp "$ROOT/build/web-build/tools/cultureprobe/vornix-culture-probe".{js,wasm} "$PROBE/"
# The browser's HTTP client on its own, against the test's https server.
cp "$ROOT/build/web-build/tools/httpprobe/vornix-http-probe".{js,wasm} "$PROBE/"
cp "$ROOT/tests/web/culture-probe.html" "$ROOT/tests/web/http-probe.html" "$PROBE/"

NODE_PATH="$VORNIX_WEB_DEPS_CACHE/npm/node_modules" \
  node "$ROOT/tests/web/web-test.cjs" "$ROOT/build/web" "$ROOT/build/web-test" "$PROBE"
