#!/usr/bin/env python3
"""The whole guide with restarts: the scripted walk of res/scripts/whole_guide.txt cut at its
"# restart" lines, each part run by a new game process on the same data folder (its account and
its dev server's database kept), the parts after the first logging in again from the first
screen. Passes when no part failed and their outputs, one after another, match --expect."""

import argparse
import os
import re
import shutil
import subprocess
import sys

RESTART = re.compile(r"^# restart\b")
# Lines only the walk in one process runs: where it stands differs from a restarted process's.
ONE_PROCESS = re.compile(r"^# one process\b")
END_ONE_PROCESS = re.compile(r"^# end of one process\b")
FAILED = re.compile(r"FAILED|no such button|not on the screen|not written")
# A new process: the first screen's start button with the saved account, once to load the data
# tables and once to enter the game, which goes home.
LOGIN_AGAIN = ("wait-scene loadScene 60\nwait 3\ntap TTmenuhomepageSelector01_002\nwait 8\n"
               "tap TTmenuhomepageSelector01_002\nwait-scene homeScene 60\n")


def parts(script):
    out = [[]]
    skipping = False
    for line in script.splitlines(keepends=True):
        if ONE_PROCESS.match(line):
            skipping = True
        elif END_ONE_PROCESS.match(line):
            skipping = False
        if skipping:
            continue
        if RESTART.match(line):
            out.append([])
        out[-1].append(line)
    return ["".join(p) for p in out]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--expect", required=True, help="a regular expression the parts' outputs match")
    ap.add_argument("--timeout", type=float, default=240)
    args = ap.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    data = os.path.join(args.work, "data")
    with open(args.script, encoding="utf-8") as f:
        pieces = parts(f.read())
    if len(pieces) < 2:
        print(f"FAILED: {args.script} has no restart line")
        return 1
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    whole = ""
    for i, piece in enumerate(pieces):
        text = piece if i == 0 else LOGIN_AGAIN + piece
        path = os.path.join(args.work, f"part{i + 1}.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        try:
            run = subprocess.run([args.game, "--script", path, "--data-dir", data, "--seed", "1"], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=args.timeout)
        except subprocess.TimeoutExpired:
            print(f"FAILED: part {i + 1} ran over {args.timeout} s")
            return 1
        output = run.stdout.decode("utf-8", "replace")
        whole += output
        print(f"--- part {i + 1} of {len(pieces)} (exit {run.returncode})")
        print("\n".join(line for line in output.splitlines() if line.startswith(">")))
        bad = FAILED.search(output)
        if bad:
            print(f"FAILED: part {i + 1}: {output[output.rfind(chr(10), 0, bad.start()) + 1:].splitlines()[0]}")
            return 1
    if not re.search(args.expect, whole, re.S):
        print(f"FAILED: the parts' outputs do not match {args.expect!r}")
        return 1
    print(f"PASSED: {len(pieces)} processes, {len(pieces) - 1} restarts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
