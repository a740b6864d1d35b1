#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need; python3 and ImageMagick write the demo's
# replies and pictures in the build.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
need=(cmake g++ make qtbase5-dev zlib1g-dev libqt5charts5-dev libx11-dev libxtst-dev libbenchmark-dev fonts-noto-cjk xvfb
      xauth openbox x11-xkb-utils x11-xserver-utils python3 imagemagick)
missing=()
for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ "${#missing[@]}" -gt 0 ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
