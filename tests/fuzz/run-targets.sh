#!/bin/bash
# Runs every fuzz target of a DASHBOARD_FUZZ build for a while, a few at a time, seeded with the fuzz corpus and
# every fixture, and prints each target's figures. A finding leaves its input in <build>/fuzz-runs/<name>/.
#   tests/fuzz/run-targets.sh BUILD_DIR [SECONDS] [AT_ONCE] [NAME...]
set -u
build=$(cd "${1:?usage: run-targets.sh BUILD_DIR [SECONDS] [AT_ONCE] [NAME...]}" && pwd)
seconds=${2:-60}
atOnce=${3:-3}
shift $(($# < 3 ? $# : 3))
here=$(cd "$(dirname "$0")" && pwd)
out=$build/fuzz-runs
mkdir -p "$out"

if [ $# -gt 0 ]; then
    names=("$@")
else
    names=()
    for target in "$build"/tests/fuzz/fuzz_*; do
        [ -f "$target" ] && [ -x "$target" ] && names+=("${target##*/fuzz_}")
    done
fi

runOne() {
    local name=$1 dir=$out/$1
    rm -rf "$dir" && mkdir -p "$dir/corpus"
    # Leaks are not counted here: Qt's JSON parser keeps what it drops of a repeated key, which parseJsonReply
    # refuses before it parses.
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$dir/" "$dir/corpus" "$here/corpus" "$here/../fixtures" >"$dir/log" 2>&1
    echo $? >"$dir/rc"
}
export -f runOne
export build out here seconds
printf '%s\n' "${names[@]}" | xargs -P "$atOnce" -I{} bash -c 'runOne {}'

found=0
printf "%-22s %12s %8s %s\n" target executions "new units" finding
for name in "${names[@]}"; do
    dir=$out/$name
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
    units=$(find "$dir/corpus" -type f | wc -l)
    finding=$(ls "$dir" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' | head -1)
    if [ "$(cat "$dir/rc")" != 0 ] || [ -n "$finding" ]; then
        found=$((found + 1))
        finding=${finding:-exit $(cat "$dir/rc")}
    fi
    printf '%-22s %12s %8s %s\n' "$name" "${execs:-?}" "$units" "${finding:-none}"
done
echo "${#names[@]} targets, $found with a finding"
[ "$found" = 0 ]
