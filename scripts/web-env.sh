# Sourced by the web build scripts: Debian's emscripten with its optimiser's
# node modules (its system libraries are the prebuilt ones Debian ships).
DEPS_FOR_ENV=${1:?deps folder}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

export EMCC_CORES=${JOBS:-6}
