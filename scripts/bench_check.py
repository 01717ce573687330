#!/usr/bin/env python3
"""Checks the JSON a Google Benchmark program wrote (--benchmark_out=FILE): at least one run, none
that stopped with an error (SkipWithError), and a figure (a counter: every benchmark here reports
its ratio so) in each. A benchmark whose fixture no longer fits the code reports its error and
still exits 0, so the smoke of scripts/test.sh reads the file instead. The file is removed once
read, so that a program that writes none is not judged by the report of the one before.

    python3 scripts/bench_check.py NAME FILE
"""
import json
import os
import sys


# What Google Benchmark writes for every run; anything else in a run is a counter.
RUN_FIELDS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
    "aggregate_name", "aggregate_unit", "error_occurred", "error_message", "label",
    "bytes_per_second", "items_per_second",
}


def problems(report):
    runs = report.get("benchmarks", [])
    if not runs:
        return ["no figure: it ran no benchmark"]
    found = []
    for run in runs:
        name = run.get("name", "?")
        if run.get("error_occurred"):
            found.append(f"{name}: {run.get('error_message') or 'error'}")
        elif not any(key not in RUN_FIELDS for key in run):
            found.append(f"{name}: no figure (it reports no counter)")
    return found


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
    finally:
        try:
            os.remove(path)
        except OSError:
            pass
    found = problems(report)
    for problem in found:
        print(f"{name}: {problem}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
