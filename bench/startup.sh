#!/usr/bin/env bash
# Start-up benchmark: wall time from process start to the first frame of the login scene
# (headless, the embedded dev server included), and to home by a scripted login of the seeded
# account (bench/startup_home.txt), against the start of a program linked with the same libraries
# that only prints; then the peak resident memory of a headless run and of a
# scripted battle session (res/scripts/solo_battle.txt: login, a whole battle, its result; GNU time).
# Every figure is a ratio to its reference, measured in the same run.
#
#   bash bench/startup.sh [--build DIR] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
runs=20
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: bash bench/startup.sh [--build DIR] [--runs N]" >&2; exit 2 ;;
    esac
done
game=$build/src/game
reference=$build/bench/startup_reference
for program in "$game" "$reference"; do
    [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "GNU time is missing: bash scripts/setup.sh" >&2; exit 1; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run_game() { "$game" --headless --frames "$1" --data-dir "$data/game"; }

# The first frame count after which the login scene (tag 200) is on screen.
frames=0
for n in $(seq 1 60); do
    if run_game "$n" 2>/dev/null | grep -q '^Scene tag=200'; then
        frames=$n
        break
    fi
done
[ "$frames" -gt 0 ] || { echo "the login scene never came up" >&2; exit 1; }

# The scripted login reaches home (each run from a fresh data folder, as a first start).
run_home() { "$game" --script bench/startup_home.txt --data-dir "$data/home" --seed 1 --quiet; }
rm -rf "$data/home"
run_home | grep -q '^> wait-scene homeScene$' || { echo "the scripted login never reached home" >&2; exit 1; }

# Nanoseconds of one run of the command.
elapsed() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $((end - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs alternate, so that both see the same machine.
game_times=()
home_times=()
reference_times=()
for _ in $(seq "$runs"); do
    game_times+=("$(elapsed run_game "$frames")")
    reference_times+=("$(elapsed "$reference")")
    rm -rf "$data/home"
    home_times+=("$(elapsed run_home)")
done
game_ns=$(printf '%s\n' "${game_times[@]}" | median)
home_ns=$(printf '%s\n' "${home_times[@]}" | median)
reference_ns=$(printf '%s\n' "${reference_times[@]}" | median)

# Peak resident set of a headless run of the default length, and of the reference.
peak_kb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }
game_kb=$(peak_kb "$game" --headless --data-dir "$data/game")
reference_kb=$(peak_kb "$reference")
battle_kb=$(peak_kb "$game" --script res/scripts/solo_battle.txt --data-dir "$data/battle")

awk -v g="$game_ns" -v h="$home_ns" -v r="$reference_ns" -v f="$frames" -v n="$runs" -v gk="$game_kb" -v rk="$reference_kb" -v bk="$battle_kb" 'BEGIN {
    printf "startup to the login scene (frame %d, median of %d runs): %.1f ms, reference %.1f ms, ratio %.2f\n",
           f, n, g / 1e6, r / 1e6, g / r
    printf "start to home by a scripted login on the dev server (median of %d runs): %.1f ms, reference %.1f ms, ratio %.2f\n",
           n, h / 1e6, r / 1e6, h / r
    printf "peak resident memory of a headless run: %.1f MB, reference %.1f MB, ratio %.2f\n",
           gk / 1024, rk / 1024, gk / rk
    printf "peak resident memory of a scripted battle session: %.1f MB, reference %.1f MB, ratio %.2f\n",
           bk / 1024, rk / 1024, bk / rk
}'
