#!/usr/bin/env bash
# Installs, builds and starts the dashboard.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target dashboard
cd build
exec ./dashboard
