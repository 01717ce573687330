#!/usr/bin/env bash
# Checks the formatting and the include layers (scripts/include_check.py), then builds everything
# and runs every test: a gcc build (its tests run beside the naming check of .clang-tidy over
# src/), then a clang build with the address and undefined-behaviour sanitizers, then a minute of
# fuzzing (scripts/fuzz.sh). BALL_QUICK=1 runs the first build only. BALL_PRUNE_BUILDS=1 (as CI
# runs it) removes each build tree once its checks have run, so that the run needs the disk of one
# tree at a time. At its end, failed or not, it prints the wall minutes of each stage.
set -euo pipefail
cd "$(dirname "$0")/.."

# stage NAME: ends the stage running and starts NAME (an empty name only ends it).
stage_names=()
stage_seconds=()
stage_now=""
stage_start=0
stage() {
    local now
    now=$(date +%s)
    if [ -n "$stage_now" ]; then
        stage_names+=("$stage_now")
        stage_seconds+=($((now - stage_start)))
    fi
    stage_now=$1
    stage_start=$now
    if [ -n "$1" ]; then
        echo "=== $1 ==="
    fi
}
stage_report() {
    local status=$? failed=$stage_now i total=0
    stage ""
    echo "=== wall minutes ==="
    for i in "${!stage_names[@]}"; do
        total=$((total + stage_seconds[i]))
        awk -v n="${stage_names[i]}" -v s="${stage_seconds[i]}" 'BEGIN { printf "%-20s %6.1f\n", n, s / 60 }'
    done
    awk -v s="$total" 'BEGIN { printf "%-20s %6.1f\n", "total", s / 60 }'
    if [ "$status" != 0 ]; then
        echo "failed in: ${failed:-?}"
    fi
}
trap stage_report EXIT

stage setup
bash scripts/setup.sh
jobs=$(nproc)

stage format
if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
    git ls-files -z 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' 'bench/*.cpp' 'fuzz/*.cpp' |
        xargs -0 clang-format --dry-run --Werror
fi

stage includes
python3 scripts/include_check.py

# ccache, where the machine has it, keeps the three builds of a re-run short.
launcher=()
# The clang trees precompile their common headers, which ccache caches only with this sloppiness.
pch_sloppiness=${CCACHE_SLOPPINESS:-}
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    pch_sloppiness=${pch_sloppiness:+$pch_sloppiness,}pch_defines,time_macros
fi

build_tree() {
    local dir=$1
    shift
    stage "$dir"
    cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    # Where a run's disk goes: the tree just built and what the machine has left.
    echo "disk: $(du -sh "$dir" | cut -f1) in $dir, $(df -h --output=avail . | tail -1 | tr -d ' ') left"
}
test_tree() {
    stage "$1 tests"
    ctest --test-dir "$1" --output-on-failure -j"$jobs" --timeout 300
}
prune() {
    if [ "${BALL_PRUNE_BUILDS:-0}" = 1 ]; then
        rm -rf "$1"
    fi
}

build_tree "${BUILD_DIR:-build}" -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Names: only the naming family, over the project's own sources, with the first build's compile
# commands (CMakeLists exports them); the game's own names come from naming-allow-list.txt. It runs
# beside the tests, at the lowest priority: the multi-process team runs keep real time and leave
# most cores idle for their last minutes. The configuration goes in src/.clang-tidy for the run
# rather than on the command line: clang-tidy then finds it for the files under src/ only, and
# leaves the naming of the system headers unexamined (given on the command line it applied to every
# file, and each file's check named some 40,000 names of the standard and JSON headers before the
# header filter dropped them: twice the time).
python3 scripts/naming_config.py >src/.clang-tidy
names_log=$(mktemp)
(
    trap 'rm -f src/.clang-tidy' EXIT # the stage report is the main shell's
    git ls-files -z 'src/*.cpp' |
        nice -n 19 xargs -0 run-clang-tidy -quiet -p "${BUILD_DIR:-build}" -j"$jobs" >"$names_log" 2>&1
) &
names_pid=$!
test_tree "${BUILD_DIR:-build}"
stage names
if ! wait "$names_pid"; then
    grep -E "warning:|error:" "$names_log" | sort -u
    rm -f "$names_log"
    exit 1
fi
rm -f "$names_log"

# A smoke, not a gate for the figures: every benchmark runs once, briefly (figures:
# docs/performance.md). One that reports an error or runs nothing fails the run.
stage benchmarks
bench_report=$(mktemp)
for bench in "${BUILD_DIR:-build}"/bench/*_bench; do
    "$bench" --benchmark_min_time=0.01 --benchmark_out="$bench_report" --benchmark_out_format=json
    python3 scripts/bench_check.py "$(basename "$bench")" "$bench_report" || { rm -f "$bench_report"; exit 1; }
done
rm -f "$bench_report"
bash bench/startup.sh --build "${BUILD_DIR:-build}" --runs 3
prune "${BUILD_DIR:-build}"
if [ "${BALL_QUICK:-0}" != 1 ]; then
    # One clang tree with the sanitizers: it checks that clang builds the project (its warnings
    # are errors as gcc's are) and runs every test under ASan and UBSan. It precompiles the common
    # headers and keeps file and line only as debug info, all a sanitizer's report names, for
    # about half the compile time (docs/performance.md, "CI"); the gcc tree keeps neither, so a
    # file missing an include still fails there.
    CC=clang CXX=clang++ ASAN_OPTIONS=detect_leaks=1 CCACHE_SLOPPINESS=$pch_sloppiness build_tree build-asan \
        -DCMAKE_BUILD_TYPE=Debug -DBALL_SANITIZE=ON -DBALL_BUILD_BENCH=OFF -DBALL_PCH=ON -DBALL_LINE_TABLES=ON
    ASAN_OPTIONS=detect_leaks=1 test_tree build-asan
    prune build-asan
    stage fuzz
    bash scripts/fuzz.sh
    prune "${BALL_FUZZ_DIR:-build-fuzz}"
fi
