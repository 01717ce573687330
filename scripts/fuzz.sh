#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang (address and undefined-behaviour sanitizers
# on) and runs each for a bounded time, starting from its committed seed corpus. Fails on the
# crash, leak, timeout or failed check of any target; the input that did it is kept under
# $dir/fuzz-artifacts/ and becomes a regression test. Prints the executions of each target.
#
#   BALL_FUZZ_SECONDS  time for each target (default 10; about a minute in all)
#   BALL_FUZZ_DIR      build folder (default build-fuzz)
#   BALL_FUZZ_PARALLEL targets run at once (default half the cores; each is one process)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BALL_FUZZ_DIR:-build-fuzz}
seconds=${BALL_FUZZ_SECONDS:-10}
jobs=${BALL_FUZZ_JOBS:-$(nproc)}
parallel=${BALL_FUZZ_PARALLEL:-$(( $(nproc) > 1 ? $(nproc) / 2 : 1 ))}

launcher=()
# Precompiled headers, which ccache caches only with this sloppiness.
pch_sloppiness=${CCACHE_SLOPPINESS:-}
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    pch_sloppiness=${pch_sloppiness:+$pch_sloppiness,}pch_defines,time_macros
fi
# File and line are all the debug info a crash report names (docs/performance.md, "CI").
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBALL_FUZZ=ON \
    -DBALL_BUILD_TESTS=OFF -DBALL_BUILD_BENCH=OFF -DBALL_PCH=ON -DBALL_LINE_TABLES=ON "${launcher[@]}" >/dev/null
build_start=$SECONDS
CCACHE_SLOPPINESS=$pch_sloppiness cmake --build "$dir" -j"$jobs" --target fuzz_all
awk -v s=$((SECONDS - build_start)) 'BEGIN { printf "fuzz build: %.1f wall minutes\n", s / 60 }'

artifacts="$dir/fuzz-artifacts"
mkdir -p "$artifacts"

# One target for its time: its log and, at the end, a line of its executions or FAILED.
fuzz_one() {
    local seeds=$1 name work log
    name=$(basename "$seeds")
    work="$dir/fuzz-corpus/$name"
    log="$dir/fuzz-$name.log"
    mkdir -p "$work"
    # New inputs go to the work folder; the committed seeds are only read. Two settings keep the
    # targets that run a whole App (some 13,000 features) fast (docs/performance.md, "Fuzz
    # rates"): -print_funcs=0 names no newly covered function (each name was a symbolizer call on
    # the large static program, a fifth of a short run); and a feature met 4 times no longer
    # counts as rare for the entropic schedule (255 by default), so that its list of the rarest
    # features stays short instead of holding nearly every feature of the App, a list every
    # execution searched once for each feature it met.
    if ASAN_OPTIONS=detect_leaks=1 "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
        -print_funcs=0 -entropic_feature_frequency_threshold=4 "$work" "$seeds" >"$log" 2>&1; then
        echo "ok" >"$log.status"
    else
        echo "FAILED" >"$log.status"
    fi
}
export -f fuzz_one
export dir seconds artifacts

# The targets run side by side (each is a single process), so the stage takes a few rounds of
# $seconds rather than one per target; their lines are printed in name order at the end.
rm -f "$dir"/fuzz-*.log.status
printf '%s\0' fuzz/corpus/*/ | xargs -0 -n 1 -P "$parallel" bash -c 'fuzz_one "$1"' _
failed=0
for seeds in fuzz/corpus/*/; do
    name=$(basename "$seeds")
    log="$dir/fuzz-$name.log"
    if [ "$(cat "$log.status" 2>/dev/null)" != ok ]; then
        tail -n 40 "$log"
        echo "fuzz $name: FAILED (input kept in $artifacts)" >&2
        failed=1
        continue
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $name: ${runs:-?} executions in ${seconds} s, no crash"
done
exit "$failed"
