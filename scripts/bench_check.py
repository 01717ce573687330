#!/usr/bin/env python3
"""Checks the JSON a Google Benchmark program wrote (--benchmark_out=FILE): at least one run, and
none that stopped with an error (SkipWithError). A benchmark whose fixture no longer fits the code
reports its error and still exits 0, so the smoke of scripts/test.sh reads the file instead.

    python3 scripts/bench_check.py NAME FILE
"""
import json
import sys


def problems(report):
    runs = report.get("benchmarks", [])
    if not runs:
        return ["no figure: it ran no benchmark"]
    return [
        f"{run.get('name', '?')}: {run.get('error_message') or 'error'}"
        for run in runs
        if run.get("error_occurred")
    ]


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    name, path = sys.argv[1:]
    try:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
    except (OSError, ValueError) as e:
        print(f"{name}: no report ({e})", file=sys.stderr)
        return 1
    found = problems(report)
    for problem in found:
        print(f"{name}: {problem}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
