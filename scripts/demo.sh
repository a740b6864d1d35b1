#!/usr/bin/env bash
# Starts the local fake service with sample data and the dashboard pointed at it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target dashboard fakeservice_cli
port=${PORT:-8089}
ini=$(mktemp --suffix=.ini)
sed -E "s#^([A-Za-z0-9]*Host[0-9]*)=.*#\1=http://127.0.0.1:${port}#" config/services.ini > "$ini"
FAKESERVICE_FIXTURES="$PWD/tests/fixtures" build/tests/fakeservice tests/fixtures/demo-routes.json "$port" 600 &
fake=$!
trap 'kill $fake 2>/dev/null || true; rm -f "$ini"' EXIT
sleep 1
work=$(mktemp -d)
cd "$work"
DASHBOARD_SERVICES="$ini" "$OLDPWD/build/dashboard"
