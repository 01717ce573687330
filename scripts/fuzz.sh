#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang (address and undefined-behaviour sanitizers
# on) and runs each for a bounded time, starting from its committed seed corpus. Fails on the
# first crash, leak, timeout or failed check; the input that did it is kept under
# $dir/fuzz-artifacts/ and becomes a regression test. Prints the executions of each target.
#
#   BALL_FUZZ_SECONDS  time for each target (default 10; about a minute in all)
#   BALL_FUZZ_DIR      build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BALL_FUZZ_DIR:-build-fuzz}
seconds=${BALL_FUZZ_SECONDS:-10}
jobs=${BALL_FUZZ_JOBS:-$(nproc)}

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBALL_FUZZ=ON \
    -DBALL_BUILD_TESTS=OFF -DBALL_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
build_start=$SECONDS
cmake --build "$dir" -j"$jobs" --target fuzz_all
awk -v s=$((SECONDS - build_start)) 'BEGIN { printf "fuzz build: %.1f wall minutes\n", s / 60 }'

artifacts="$dir/fuzz-artifacts"
mkdir -p "$artifacts"
for seeds in fuzz/corpus/*/; do
    name=$(basename "$seeds")
    work="$dir/fuzz-corpus/$name"
    mkdir -p "$work"
    log="$dir/fuzz-$name.log"
    # New inputs go to the work folder; the committed seeds are only read.
    if ! ASAN_OPTIONS=detect_leaks=1 "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
        "$work" "$seeds" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz $name: FAILED (input kept in $artifacts)" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $name: ${runs:-?} executions in ${seconds} s, no crash"
done
