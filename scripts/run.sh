#!/usr/bin/env bash
# Installs, builds and starts the dashboard.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
# BUILD_JOBS sets the build's job count (all cores by default).
cmake --build build -j"${BUILD_JOBS:-$(nproc)}" --target dashboard
cd build
exec ./dashboard
