# Sourced by the web build scripts: where the browser's libraries are kept and
# Debian's emscripten with its optimiser's node modules (its system libraries are the
# prebuilt ones Debian ships).
# The library cache lives outside the clone so that a fresh clone (CI) reuses it:
# VORNIX_WEB_DEPS_CACHE, by default ~/.cache/vornix/web-deps.
export VORNIX_WEB_DEPS_CACHE=${VORNIX_WEB_DEPS_CACHE:-${HOME:?}/.cache/vornix/web-deps}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

export EMCC_CORES=${JOBS:-6}
