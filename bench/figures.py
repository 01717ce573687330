#!/usr/bin/env python3
"""Every speed figure with a goal, measured in one run on one machine, each against its goal:
start-up to the login frame and to home (bench/startup.sh), a busy battle frame drawn by the
software renderer (battle_draw_bench), the frames over 16.7 ms of the login scene and of the
scripted solo battle drawn offscreen (`game --frame-stats`), the data tables at 100 x
(data_load_bench) and the player reply's merge (reply_merge_bench). The benchmarks' figures are
medians of five repetitions. Build first:

    cmake --build build --target game startup_reference data_load_bench reply_merge_bench battle_draw_bench
    python3 bench/figures.py [--build DIR] [--runs N]

CI's own figure, its wall minutes, is printed by `.ci/run` at its end.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def output(command, env=None):
    done = subprocess.run(command, cwd=ROOT, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout[-2000:]}")
    return done.stdout


def startup(build, runs):
    text = output(["bash", "bench/startup.sh", "--build", build, "--runs", str(runs)])
    ratios = re.findall(r"^(startup to the login scene|start to home)[^\n]*ratio ([0-9.]+)$", text, re.M)
    found = {name: float(value) for name, value in ratios}
    if len(found) != 2:
        sys.exit("bench/startup.sh printed no ratio:\n" + text)
    return found["startup to the login scene"], found["start to home"]


def median_counter(build, program, benchmark, counter):
    with tempfile.NamedTemporaryFile(suffix=".json") as report:
        output([os.path.join(build, "bench", program), f"--benchmark_filter={benchmark}",
                "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                f"--benchmark_out={report.name}", "--benchmark_out_format=json"])
        runs = json.load(open(report.name)).get("benchmarks", [])
    for run in runs:
        if run.get("aggregate_name") == "median" and counter in run:
            return float(run[counter])
    sys.exit(f"{program} {benchmark}: no median of {counter}")


def frames_over(command):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy")
    text = output(command, env)
    total = re.search(r"^frame stats: (\d+) frames", text, re.M)
    over = re.search(r"^  over 16\.7 ms: (\d+) frames", text, re.M)
    if not total or not over:
        sys.exit(f"{' '.join(command)} printed no frame stats:\n{text[-2000:]}")
    return int(over.group(1)), int(total.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=11, help="start-up runs (medians)")
    args = parser.parse_args()
    game = os.path.join(args.build, "src", "game")
    rows = []

    login, home = startup(args.build, args.runs)
    rows.append(("start to the login frame / the print-only program", f"{login:.2f}", "at most 1.2", login <= 1.2))
    rows.append(("start to home by a scripted login / the same", f"{home:.2f}", "at most 1.6", home <= 1.6))

    share = median_counter(args.build, "battle_draw_bench", "BusyBattleFrame", "frame_share")
    rows.append(("a busy battle frame drawn / the 16.7 ms frame", f"{share:.2f}", "at most 1.0", share <= 1.0))

    with tempfile.TemporaryDirectory() as scratch:
        worst = 0
        for _ in range(3):
            over, total = frames_over([game, "--screenshot", os.path.join(scratch, "shot.png"), "--frames", "900",
                                       "--frame-stats"])
            worst = max(worst, over)
        rows.append(("login scene frames over 16.7 ms (worst of three runs)", f"{worst} of {total}", "none",
                     worst == 0))
        over, total = frames_over([game, "--script", "res/scripts/solo_battle.txt", "--seed", "1", "--quiet",
                                   "--frame-stats", "--draw", "--data-dir", os.path.join(scratch, "battle")])
        rows.append(("solo battle frames over 16.7 ms, drawn", f"{over} of {total} ({100 * over / total:.1f} %)",
                     "under 5 %", over < 0.05 * total))

    tables = median_counter(args.build, "data_load_bench", "copies:100", "ratio")
    rows.append(("61 tables at 100 x / a plain line read", f"{tables:.2f}", "at most 3", tables <= 3))
    merge = median_counter(args.build, "reply_merge_bench", "BM_ReplyMerge", "ratio")
    rows.append(("a 131 KB player reply parsed and merged / the bare parse", f"{merge:.2f}", "at most 1.2",
                 merge <= 1.2))

    load = os.getloadavg()[0]
    print(f"| figure | now | goal | within |  (load average {load:.1f})")
    print("|---|---|---|---|")
    for name, value, goal, within in rows:
        print(f"| {name} | {value} | {goal} | {'yes' if within else 'no'} |")
    return 0 if all(row[3] for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
