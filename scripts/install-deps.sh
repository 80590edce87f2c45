#!/usr/bin/env bash
# Installs every Debian package Vornix needs to build, test and run.
# Only what dpkg does not already show is installed.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake g++ make pkg-config clang-format clang-tidy
  # make fuzz: clang with its libFuzzer runtime
  clang libclang-rt-14-dev
  # window, drawing, input, audio, picture codec
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  # crypto, storage, culture, http, json, command line; PNG encoding
  libssl-dev libsqlite3-dev libicu-dev libcurl4-openssl-dev zlib1g-dev libpng-dev
  nlohmann-json3-dev libcli11-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # asset pipeline: SVG rendering, fonts
  librsvg2-bin fonts-roboto-unhinted fonts-dseg python3-fontforge
  # make screenshots: scaling and quantising the pictures
  python3-pil pngquant
  # desktop notifications
  libnotify-dev
  # window tests
  xvfb xdotool xauth
  # installing and packaging: man page, desktop metadata checks, the Debian package
  help2man desktop-file-utils appstream lintian dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
