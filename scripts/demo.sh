#!/usr/bin/env bash
# Starts the local fake service with sample data and the dashboard pointed at it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
# BUILD_JOBS sets the build's job count (all cores by default).
# The fake service's target writes the demo's replies from the market model into build/demo-data first.
cmake --build build -j"${BUILD_JOBS:-$(nproc)}" --target dashboard fakeservice_cli
demo="$PWD/build/demo-data"
port=${PORT:-8089}
ini=$(mktemp --suffix=.ini)
# Every host is the fake service; the second live quote host sits under a path of its own, since it is asked some
# queries the first is asked too and answers them in another shape (tests/mainwindow/tst_demo.cpp does the same).
# The pictures of the HTML views come from the fake service too.
sed -E -e "s#^([A-Za-z0-9]*Host[0-9]*)=.*#\1=http://127.0.0.1:${port}#" \
    -e "s#^(vrnLiveHost2)=.*#\1=http://127.0.0.1:${port}/quote2#" \
    -e "s#^(documentPictureHosts)=.*#\1=127.0.0.1#" config/services.ini > "$ini"
# An idle time of 0: the service answers as long as the dashboard runs, and ends with it.
# A route's file is found beside the routes file, or among the test fixtures (the start-up replies).
# It loads its routes first and prints its address once it listens: the dashboard asks its start-up index at once,
# and a refused one would open the demo on an empty day.
ready=$(mktemp)
FAKESERVICE_FIXTURES="$PWD/tests/fixtures" build/tests/fakeservice "$demo/demo-routes.json" "$port" 0 >"$ready" &
fake=$!
trap 'kill $fake 2>/dev/null || true; rm -f "$ini" "$ready"' EXIT
wait_s=${DEMO_WAIT_SECONDS:-120}
for ((i = 0; i < wait_s * 10; ++i)); do
    if [ -s "$ready" ]; then break; fi
    if ! kill -0 "$fake" 2>/dev/null; then
        echo "demo: the fake service ended before it listened (is port $port taken? PORT sets another)" >&2
        exit 1
    fi
    sleep 0.1
done
if [ ! -s "$ready" ]; then
    echo "demo: the fake service did not listen on port $port within $wait_s s (DEMO_WAIT_SECONDS sets the wait)" >&2
    exit 1
fi
work=$(mktemp -d)
cd "$work"
# No stock file: the window makes it from the demo's quote list, as in a folder of a first start.
# A watch list of a dozen demo stocks.
cp "$demo/demo/myZxg.txt" .
# The mood chart draws only the curves switched on: the demo starts with all nine on. Page 0's exports take the
# three strongest plates with up to 60 stocks each.
cp "$demo/demo/select.ini" .
DASHBOARD_SERVICES="$ini" "$OLDPWD/build/dashboard"
