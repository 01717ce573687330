#!/usr/bin/env python3
"""Checks that the folders of src/ include one another in one direction only.

Each folder sits on a layer; a file includes headers of its own folder and of lower layers. A
screen area reaches another area only through its small entries headers (`*_entries.h`), which
include no other area's headers but entries. The data layer builds no engine nodes: it includes
no engine header that declares them (host/engine/node.h and every engine header that includes it).
Prints every include that breaks the order and exits 1; exits 0 when there is none."""

import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"

# Lowest first. Folders on one line share a layer and may not include each other.
LAYERS = [
    ["host"],
    ["data"],
    ["combat"],
    ["app"],
    ["ui"],
    ["legacy/net"],  # the legacy packet layer: below the screens that call it
    ["screens/login"],
    ["screens/account"],
    ["screens/tutorial"],
    ["screens/campaign"],
    ["screens/cards", "screens/gear"],
    ["screens/social", "screens/arena", "screens/tower", "screens/shop", "screens/boss", "screens/team"],
    ["screens/combat"],
    ["screens/home"],
    # the old team-room flow (above the team battle and the home hub it uses) and the earlier
    # first-design screens: nothing but the composition loads them
    ["legacy/room", "legacy/screens"],
    ["game"],  # the composition: names every area
    ["app/main"],  # the executable
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}

# Includes that break the order on purpose, each with its reason. Stale lines are reported.
ALLOWED: set[tuple[str, str]] = set()

# Areas that still include a lower area's own headers rather than its entries header. None is left:
# every area reaches another through its entries header; a new line is a fault.
KNOWN_AREA_INCLUDES: set[tuple[str, str]] = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The folder of a path relative to src/, or None for a header outside src/ (generated, tools)."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) < 2:
        return None
    if parts[0] == "screens" and len(parts) >= 3:
        return "screens/" + parts[1]
    if parts[0] == "legacy" and len(parts) >= 3:
        return "legacy/" + parts[1]
    if parts[0] == "app" and len(parts) >= 3 and parts[1] == "main":
        return "app/main"
    return parts[0] if parts[0] in RANK else None


def node_headers():
    """The engine headers that declare nodes: node.h and those that include it, directly or not."""
    engine = SRC / "host" / "engine"
    includes = {
        f"host/engine/{header.name}": {
            match.group(1)
            for match in map(INCLUDE.match, header.read_text(encoding="utf-8").splitlines())
            if match
        }
        for header in engine.glob("*.h")
    }
    found = {"host/engine/node.h"}
    grew = True
    while grew:
        grew = False
        for header, targets in includes.items():
            if header not in found and targets & found:
                found.add(header)
                grew = True
    return found


def is_entries(path):
    return path.startswith("screens/") and path.endswith("_entries.h")


def check():
    faults = []
    seen_allowed = set()
    nodes = node_headers()
    for file in sorted(SRC.rglob("*")):
        if file.suffix not in (".cpp", ".h"):
            continue
        rel = file.relative_to(SRC).as_posix()
        here = folder_of(rel)
        if here is None:
            faults.append(f"{rel}: its folder is on no layer of scripts/include_check.py")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if here == "data" and target in nodes:
                faults.append(f"{rel}:{number}: data includes {target}, which declares engine nodes")
                continue
            there = folder_of(target)
            if there is None or there == here:
                continue
            if (rel, target) in ALLOWED:
                seen_allowed.add((rel, target))
                continue
            if is_entries(target) and RANK[here] >= RANK["screens/login"]:
                continue
            if is_entries(rel) and there.startswith("screens/"):
                faults.append(f"{rel}:{number}: an entries header includes another area's {target}")
                continue
            if RANK[there] >= RANK[here]:
                faults.append(f"{rel}:{number}: {here} includes {target} of {there}, which is not below it")
            elif here.startswith("screens/") and there.startswith("screens/"):
                if (rel, target) in KNOWN_AREA_INCLUDES:
                    seen_allowed.add((rel, target))
                else:
                    faults.append(f"{rel}:{number}: {here} reaches {there} past its entries header ({target})")
    for stale in sorted((ALLOWED | KNOWN_AREA_INCLUDES) - seen_allowed):
        print(f"include_check: {stale[0]} no longer includes {stale[1]}: take the line off the list", file=sys.stderr)
    return faults


def main():
    faults = check()
    for fault in faults:
        print(fault)
    if faults:
        print(f"include_check: {len(faults)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
