#!/usr/bin/env bash
# Installs what the web build and its browser test need: Debian's emscripten and
# chromium, a deb-src entry for bookworm (the libraries are built from Debian's
# sources), and the npm packages of the browser test. Not run by `make test`.
set -euo pipefail

PACKAGES=(emscripten node-acorn chromium dpkg-dev python3 tcl webp optipng python3-fonttools brotli vorbis-tools)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# apt-get may find the dpkg lock held by another install: wait and retry.
apt_get() {
  for attempt in $(seq 1 60); do
    if $SUDO apt-get -o DPkg::Lock::Timeout=60 "$@"; then return 0; fi
    echo "apt-get $1 failed (attempt $attempt), retrying in 10 s" >&2
    sleep 10
  done
  return 1
}

SRC_LIST=/etc/apt/sources.list.d/vornix-web-src.sources
need_update=0
if [ ! -f "$SRC_LIST" ]; then
  $SUDO tee "$SRC_LIST" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "$need_update" -eq 1 ]; then
  apt_get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test drives Debian's chromium through puppeteer-core (which never
# downloads a browser of its own), kept with the web build's other libraries.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/web-env.sh
source "$ROOT/scripts/web-env.sh"
NPM_DIR=$VORNIX_WEB_DEPS_CACHE/npm
PUPPETEER_VERSION=26.3.0
if [ ! -f "$NPM_DIR/node_modules/puppeteer-core/package.json" ]; then
  echo "Installing puppeteer-core $PUPPETEER_VERSION into $NPM_DIR"
  mkdir -p "$NPM_DIR"
  npm install --prefix "$NPM_DIR" --no-audit --no-fund --loglevel=error "puppeteer-core@$PUPPETEER_VERSION"
fi
