#!/usr/bin/env python3
"""Prints the naming check's clang-tidy configuration: .clang-tidy with the game's own names of
naming-allow-list.txt joined into the IgnoredRegexp option of their kind (a pattern .clang-tidy
already gives for that kind is kept beside them). The output is JSON, which clang-tidy's -config
reads. A list out of order, a name listed twice, a kind clang-tidy does not know or a line that
is no plain name fails with its line number. With --check it prints nothing and also fails for a
listed name that no source under src/ uses any more."""

import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PREFIX = "readability-identifier-naming."
# The kinds the list may hold: the declarations clang-tidy's naming check tells apart.
KINDS = {
    "Function", "Method", "Variable", "Parameter", "Member", "GlobalConstant", "Constant",
    "GlobalVariable", "LocalVariable", "StaticVariable", "ClassMember", "PublicMember",
    "ConstexprVariable", "GlobalFunction", "ClassMethod", "Enum", "EnumConstant", "Namespace",
}
NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


def fail(text):
    sys.exit(f"naming_config: {text}")


def unquote(value):
    value = value.strip()
    if len(value) >= 2 and value[0] == value[-1] and value[0] in "'\"":
        return value[1:-1]
    return value


def read_tidy(path):
    """The top-level keys and the one-line CheckOptions entries of .clang-tidy."""
    config = {"CheckOptions": []}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        option = re.match(r"^- \{ key: ([^,]+), value: (.*) \}$", stripped)
        if option:
            config["CheckOptions"].append({"key": option.group(1).strip(), "value": unquote(option.group(2))})
        elif not line.startswith(" ") and ":" in line:
            key, value = line.split(":", 1)
            if key != "CheckOptions":
                config[key] = unquote(value)
        else:
            fail(f"{path.name}:{number}: write each option on one line: - {{ key: ..., value: ... }}")
    return config


def read_list(path):
    names = {}
    kind = None
    for number, line in enumerate(path.read_text().splitlines(), 1):
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        section = re.match(r"^\[(\w+)\]$", stripped)
        if section:
            kind = section.group(1)
            if kind not in KINDS:
                fail(f"{path.name}:{number}: unknown kind [{kind}]")
            if kind in names:
                fail(f"{path.name}:{number}: [{kind}] given twice")
            names[kind] = []
            continue
        if kind is None:
            fail(f"{path.name}:{number}: a name before the first [Kind]")
        if not NAME.match(stripped):
            fail(f"{path.name}:{number}: not a name: {stripped!r}")
        listed = names[kind]
        if listed and stripped <= listed[-1]:
            what = "listed twice" if stripped == listed[-1] else f"out of order (after {listed[-1]})"
            fail(f"{path.name}:{number}: {stripped} {what}")
        listed.append(stripped)
    return names


def unused(allowed):
    words = set()
    for path in (ROOT / "src").rglob("*"):
        if path.suffix in (".h", ".cpp"):
            words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", path.read_text(encoding="utf-8")))
    return [f"[{kind}] {name}" for kind, names in allowed.items() for name in names if name not in words]


def main():
    config = read_tidy(ROOT / ".clang-tidy")
    allowed = read_list(ROOT / "naming-allow-list.txt")
    if sys.argv[1:] == ["--check"]:
        stale = unused(allowed)
        if stale:
            fail("naming-allow-list.txt names what no source uses: " + ", ".join(stale))
        return
    options = config["CheckOptions"]
    for kind, names in allowed.items():
        if not names:
            continue
        key = PREFIX + kind + "IgnoredRegexp"
        given = next((o for o in options if o["key"] == key), None)
        alternatives = list(names)
        if given is not None:
            inner = re.match(r"^\^\((.*)\)\$$", given["value"])
            alternatives.insert(0, inner.group(1) if inner else given["value"])
            options.remove(given)
        options.append({"key": key, "value": "^(" + "|".join(alternatives) + ")$"})
    json.dump(config, sys.stdout, ensure_ascii=False)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
