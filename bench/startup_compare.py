#!/usr/bin/env python3
"""Start-up of two or more build trees side by side: runs alternate between the trees, each tree's
game headless to the login scene's frame (--frames, 6 by default), its scripted login to home
(bench/startup_home.txt, from a fresh data folder) and its start-up reference, and the medians of
process CPU time (from wait4, to the microsecond) and wall time are printed with their ratios. For
link choices: configure each tree differently, build `game` and `startup_reference` in each, then

    python3 bench/startup_compare.py [--runs N] [--frames N] build build-static
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def run(command):
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise SystemExit(f"{command[0]} failed ({status})")
    return (usage.ru_utime + usage.ru_stime) * 1000, (time.perf_counter() - start) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--frames", type=int, default=6)
    parser.add_argument("trees", nargs="+")
    args = parser.parse_args()
    figures = {tree: {"game_cpu": [], "game_wall": [], "home_cpu": [], "home_wall": [], "ref_cpu": [], "ref_wall": []}
               for tree in args.trees}
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "startup_home.txt")
    with tempfile.TemporaryDirectory() as scratch:
        # As in bench/startup.sh: the login frame from a data folder an earlier start made (the
        # durable writes of a first start are the dev server's), home from a fresh one.
        home_data = os.path.join(scratch, "home")
        for _ in range(args.runs):
            for tree in args.trees:
                data = os.path.join(scratch, "game-" + str(args.trees.index(tree)))
                game = [os.path.join(tree, "src", "game"), "--headless", "--frames", str(args.frames), "--data-dir", data]
                cpu, wall = run(game)
                figures[tree]["game_cpu"].append(cpu)
                figures[tree]["game_wall"].append(wall)
                shutil.rmtree(home_data, ignore_errors=True)
                home = [os.path.join(tree, "src", "game"), "--script", script, "--data-dir", home_data, "--seed", "1",
                        "--quiet"]
                cpu, wall = run(home)
                figures[tree]["home_cpu"].append(cpu)
                figures[tree]["home_wall"].append(wall)
                cpu, wall = run([os.path.join(tree, "bench", "startup_reference")])
                figures[tree]["ref_cpu"].append(cpu)
                figures[tree]["ref_wall"].append(wall)
    for tree in args.trees:
        m = {key: statistics.median(values) for key, values in figures[tree].items()}
        print(f"{tree}: game {m['game_cpu']:.1f} ms CPU, {m['game_wall']:.1f} ms wall; home {m['home_cpu']:.1f} ms CPU, "
              f"{m['home_wall']:.1f} ms wall; reference {m['ref_cpu']:.1f} ms CPU, {m['ref_wall']:.1f} ms wall; "
              f"ratio CPU {m['game_cpu'] / m['ref_cpu']:.2f}, wall {m['game_wall'] / m['ref_wall']:.2f}, "
              f"home wall {m['home_wall'] / m['ref_wall']:.2f} (medians of {args.runs})")


if __name__ == "__main__":
    main()
