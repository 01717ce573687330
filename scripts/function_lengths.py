#!/usr/bin/env python3
"""Lists the functions under src/ longer than a limit (100 lines unless given), longest first.

A function is what clang-format lays out from a `{` alone at the first column to the next `}` at
the first column: every function defined at namespace level (members defined inside a class body
are not counted). Its length runs from the first line of its signature to the closing brace,
lambdas and comments inside it included."""

import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
NAME = re.compile(r"([\w:~]+)\s*\(")


def signature_start(lines, brace):
    """The first line of the signature above the brace at `brace`."""
    start = brace - 1
    while start > 0:
        above = lines[start - 1]
        if not above.strip() or above.lstrip().startswith("//") or above.startswith(("}", "#", "namespace")):
            break
        start -= 1
    return start


def functions(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    i = 0
    while i < len(lines):
        if lines[i] == "{":
            start = signature_start(lines, i)
            end = i + 1
            while end < len(lines) and not lines[end].startswith("}"):
                end += 1
            match = NAME.search(" ".join(lines[start:i]))
            yield end - start + 1, start + 1, match.group(1) if match else lines[start].strip()
            i = end
        i += 1


def main():
    limit = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    rows = []
    for path in sorted(SRC.rglob("*")):
        if path.suffix in (".cpp", ".h"):
            rel = path.relative_to(SRC.parent).as_posix()
            rows += [(length, rel, line, name) for length, line, name in functions(path) if length > limit]
    for length, rel, line, name in sorted(rows, key=lambda row: (-row[0], row[1], row[2])):
        print(f"{length:5d}  {rel}:{line}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
