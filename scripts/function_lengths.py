#!/usr/bin/env python3
"""Lists the functions under src/ longer than a limit (100 lines unless given), longest first.

A function is a body whose `{` stands alone on its line, as clang-format lays out every function
definition here (at namespace level and inside a class body alike; lambdas and statements keep their
`{` on the line that opens them). Its length runs from the first line of its signature to the brace
that closes the body, found by counting braces outside comments, strings and raw strings, so that
the lambdas, local classes and comments inside it count to it. A lambda at namespace or class level
that opens a body over the limit is listed too, under the name it is bound to.

`--all` also lists the other braces over the limit outside functions (tables and class bodies), for
a look at what is long but not a function."""

import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
CONTROL = {"if", "for", "while", "switch", "catch", "do", "else", "try", "return"}
RAW_PREFIX = ("", "u8", "u", "U", "L")
NAME = re.compile(r"(operator\s*\S+?|[\w:~]+)\s*\($")


def masked(text):
    """The text with comments, literals and preprocessor lines blanked, newlines kept."""
    out = list(text)
    i, n = 0, len(text)
    line_start = True

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            while j < n and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i, min(j, n))
            i = j
            continue
        if c == "\n":
            line_start = True
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and text.startswith('"', i + 1) and re.split(r"\W", text[max(0, i - 40) : i])[-1] in RAW_PREFIX:
            open_paren = text.find("(", i + 2)
            delim = ")" + text[i + 2 : open_paren] + '"'
            j = text.find(delim, open_paren)
            j = n if j < 0 else j + len(delim)
            blank(i, j)
            i = j
        elif c == '"' or (c == "'" and not re.match(r"\d[\w']*$", re.split(r"[^\w']", text[max(0, i - 40) : i])[-1])):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


def head_of(lines, brace):
    """The lines above the `{` alone on line `brace` that say what it opens, joined."""
    start = brace
    while start > 0:
        above = lines[start - 1].strip()
        if not above or above.endswith((";", "{", "}")) or above in ("public:", "private:", "protected:"):
            break
        start -= 1
    return start, " ".join(line.strip() for line in lines[start:brace])


def function_name(head):
    """The name of the function whose signature is `head`, or None when the brace opens no function."""
    if not head or head.endswith((",", "(", "=", "[", "{", "&&", "||")):
        return None
    text = head
    while True:
        shorter = re.sub(r"<[^<>]*>", "", text)
        if shorter == text:
            break
        text = shorter
    depth, first_paren = 0, None
    for k, c in enumerate(text):
        if c == "(":
            if depth == 0 and first_paren is None:
                first_paren = k
            depth += 1
        elif c == ")":
            depth -= 1
    if first_paren is None:
        return None
    match = NAME.search(text[: first_paren + 1])
    if not match or match.group(1) in CONTROL or text[:first_paren].rstrip().endswith("]"):
        return None
    return match.group(1)


def closing_line(code, lines_at, open_offset):
    depth = 0
    for k in range(open_offset, len(code)):
        if code[k] == "{":
            depth += 1
        elif code[k] == "}":
            depth -= 1
            if depth == 0:
                return lines_at(k)
    return lines_at(len(code) - 1)


def spans(path, everything=False):
    """(length, first line, name) of each function in the file, and with `everything` each long
    brace outside a function too."""
    code = masked(path.read_text(encoding="utf-8"))
    lines = code.split("\n")
    offsets = [0]
    for line in lines:
        offsets.append(offsets[-1] + len(line) + 1)

    def line_at(offset):
        lo, hi = 0, len(lines) - 1
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if offsets[mid] <= offset:
                lo = mid
            else:
                hi = mid - 1
        return lo

    covered = -1
    for number, line in enumerate(lines):
        if number <= covered or "{" not in line:
            continue
        stripped = line.strip()
        if stripped == "{":
            start, head = head_of(lines, number)
            name = function_name(head)
            if name:
                end = closing_line(code, line_at, offsets[number] + line.index("{"))
                yield end - start + 1, start + 1, name
                covered = end
                continue
        lambda_head = re.search(r"([\w:]+)\s*(?:=|\{)\s*\[[^\]]*\]\s*(?:\([^)]*\))?[^{;]*\{$", stripped)
        if lambda_head:
            end = closing_line(code, line_at, offsets[number] + line.rindex("{"))
            yield end - number + 1, number + 1, lambda_head.group(1) + " (lambda)"
            covered = end
            continue
        if everything and stripped.endswith("{"):
            end = closing_line(code, line_at, offsets[number] + line.rindex("{"))
            yield end - number + 1, number + 1, "(" + " ".join(stripped.split()[:4]) + ")"


def main():
    args = [arg for arg in sys.argv[1:] if arg != "--all"]
    limit = int(args[0]) if args else 100
    rows = []
    for path in sorted(SRC.rglob("*")):
        if path.suffix in (".cpp", ".h"):
            rel = path.relative_to(SRC.parent).as_posix()
            found = spans(path, "--all" in sys.argv)
            rows += [(length, rel, line, name) for length, line, name in found if length > limit]
    for length, rel, line, name in sorted(rows, key=lambda row: (-row[0], row[1], row[2])):
        print(f"{length:5d}  {rel}:{line}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
